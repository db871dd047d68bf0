// Drives the live view of `kestrane play --inspect` in headless Chromium: the machines of the
// designer-actions example are drawn with their active states lit, pausing holds the frame,
// a step runs exactly one, and an event sent from the page changes the machine's state.
// Usage: node inspector_page.cjs URL [SCREENSHOT]; prints what failed and exits 1 on a fault.
// playwright-core is found through NODE_PATH (scripts/setup installs it in a cache folder).
const { chromium } = require('playwright-core');

(async () => {

const [url, shot] = process.argv.slice(2);
const executablePath = process.env.KESTRANE_CHROMIUM || '/usr/bin/chromium';
// The sandbox cannot start as root; anyone else keeps it.
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath, args, headless: true });
const fail = async (message) => {
  console.error('inspector page: ' + message);
  await browser.close();
  process.exit(1);
};
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 900 } });
  await page.goto(url);
  const machine = (path) => page.locator(`.machine[data-machine="${path}"]`);
  await machine('Language/Badge').waitFor({ timeout: 10000 });
  const activeOf = async (path) => (await machine(path).locator('.state.active text').textContent()).trim();
  if ((await activeOf('Aim/Pointer')) !== 'Follow') await fail('Aim/Pointer is not lit in Follow');
  if ((await activeOf('Language/Badge')) !== 'Shown') await fail('Language/Badge is not lit in Shown');
  if (!(await machine('Language/Title').textContent()).includes('"ru"')) await fail('the variables are not shown');
  if (!(await page.locator('#log').textContent()).includes('Language/Title  RU: Choose → Russian'))
    await fail('the event log lacks the RU that chose the title');

  const frame = async () => Number((await page.locator('#status').textContent()).match(/frame (\d+)/)[1]);
  await page.click('#pause');
  await page.waitForFunction(() => document.querySelector('#status').textContent.includes('paused'));
  const held = await frame();
  await page.waitForTimeout(700);
  if ((await frame()) !== held) await fail(`paused at frame ${held}, but the game went on to ${await frame()}`);
  await page.click('#step');
  await page.waitForFunction((f) => document.querySelector('#status').textContent.startsWith(`frame ${f + 1}`), held);
  await page.waitForTimeout(500);
  if ((await frame()) !== held + 1) await fail(`one step from ${held} went to ${await frame()}`);

  await machine('Language/Badge').locator('select').selectOption('HIDE');
  await machine('Language/Badge').locator('button.send').click();
  await page.waitForFunction(() =>
    document.querySelector('.machine[data-machine="Language/Badge"] .state.active text')?.textContent === 'Hidden');
  if (!(await page.locator('#log').textContent()).includes('Language/Badge  HIDE: Shown → Hidden'))
    await fail('the event sent from the page is not in the log');
  if (shot) await page.screenshot({ path: shot, fullPage: true });
  await page.click('#pause');  // resumes
  console.log(`inspector page: ok (paused at ${held}, stepped to ${held + 1}, HIDE sent)`);
} catch (e) {
  await fail(String(e && e.stack ? e.stack : e));
}
await browser.close();
})();
