// The browser build against the native one (run after scripts/build and scripts/web):
//   the game loop in WebAssembly under Node over native, on the same scene and frames: each
//   side's run of N frames less its run of 0 frames (start-up and loading), sides alternating;
//   the page's time to its first frame in headless Chromium over the native run's time to its
//   first frame (a run of 1 frame, start-up included).
// Prints `ratio:` lines: the median of the rounds, with their range.
// usage: node bench/web_ratio.mjs [SCENE] [FRAMES] [ROUNDS]   (default Level1 30000 7)
import {execFileSync, spawn} from 'node:child_process';
import path from 'node:path';
import {createRequire} from 'node:module';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
// A headless run draws only its last frame, and a frame of the shipped levels takes microseconds
// natively: thirty thousand frames make the loop outweigh the noise of starting a process.
const [scene = 'Level1', frames = '30000', rounds = '7'] = process.argv.slice(2);
const content = path.join(root, 'content');
const native = [path.join(root, 'build/kestrane')];
const wasm = ['node', path.join(root, 'build-web/kestrane-node.js')];
const time = (cmd, n) => {
  const t = process.hrtime.bigint();
  execFileSync(cmd[0], [...cmd.slice(1), 'run', scene, '--content', content, '--frames', String(n)], {stdio: 'ignore'});
  return Number(process.hrtime.bigint() - t) / 1e6;
};
const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const line = (what, r) => console.log(`ratio: ${what} ${median(r).toFixed(2)} (range ${Math.min(...r).toFixed(2)}-${Math.max(...r).toFixed(2)}, ${r.length} rounds)`);

const loop = [], nativeMs = [], wasmMs = [];
for (let i = 0; i < Number(rounds); i++) {
  const n = time(native, frames) - time(native, 0);
  const w = time(wasm, frames) - time(wasm, 0);
  nativeMs.push(n); wasmMs.push(w); loop.push(w / n);
}
console.log(`${scene}, ${frames} frames: native ${median(nativeMs).toFixed(1)} ms, wasm ${median(wasmMs).toFixed(1)} ms (medians)`);
line(`wasm loop / native loop (${scene}, target at most 1.6)`, loop);

const require = createRequire(import.meta.url);
const {chromium} = require(process.env.KESTRANE_PLAYWRIGHT || 'playwright-core');
const server = spawn('python3', [path.join(root, 'web/serve.py'), path.join(root, 'build-web')], {stdio: ['ignore', 'pipe', 'inherit']});
const port = await new Promise(r => server.stdout.on('data', d => { const m = /port: (\d+)/.exec(String(d)); if (m) r(Number(m[1])); }));
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({executablePath: process.env.KESTRANE_CHROMIUM || '/usr/bin/chromium', headless: true, args});
const first = [], pageMs = [], nativeFirst = [];
for (let i = 0; i < Math.min(5, Number(rounds)); i++) {
  const n = time(native, 1);
  const page = await (await browser.newContext()).newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
  const p = await page.evaluate(() => kestrane.firstFrameAt);
  await page.context().close();
  nativeFirst.push(n); pageMs.push(p); first.push(p / n);
}
await browser.close();
server.kill();
console.log(`first frame: native run ${median(nativeFirst).toFixed(1)} ms, page ${median(pageMs).toFixed(1)} ms from navigation (medians)`);
line('page first frame / native first frame', first);
