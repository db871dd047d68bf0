// The page in headless Chromium, as a player on a phone meets it: it loads, a touch on Play
// starts the game, the canvas equals the native run's screenshot of the same frame, the sound
// runs, and what the stores committed is there after a reload. The steps come from the content:
// the Play button's place from the menu's scripted input (content/<Menu>*.input) when there is
// one, else from the menu scene; the first level's scripted input (content/<Level>*.input)
// when there is one, played to a win.
//
// usage: node browser_test.mjs NATIVE_KESTRANE BUILD_WEB CONTENT_DIR
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const {chromium} = require(process.env.KESTRANE_PLAYWRIGHT || 'playwright-core');
const [native, buildWeb, contentArg] = process.argv.slice(2);
const content = path.resolve(contentArg);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const project = JSON.parse(fs.readFileSync(path.join(content, 'project.json'), 'utf8'));
const W = project.screen.width, H = project.screen.height;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrane-browser-'));
let passed = 0, failed = 0, skipped = 0;
const check = (ok, what) => { if (ok) { passed++; console.log('ok   ' + what); } else { failed++; console.log('FAIL ' + what); } };
const skip = (what, why) => { skipped++; console.log('skip ' + what + ' (' + why + ')'); };

// --- what the content says ----------------------------------------------------------------
const firstScene = project.firstScene;
const scenesDir = path.join(content, 'scenes');
const inputsFor = scene => fs.readdirSync(content).filter(f => f.startsWith(scene) && f.endsWith('.input')).sort()
  .map(f => path.join(content, f));
const readInput = file => fs.readFileSync(file, 'utf8').split('\n').map(l => l.trim())
  .filter(l => l && !l.startsWith('#')).map(l => JSON.parse(l));
function findObject(objects, name) {
  for (const o of objects || []) {
    if (o.name === name) return o;
    const c = findObject(o.children, name);
    if (c) return c;
  }
  return null;
}
// Where Play is, in the frame's pixels from the bottom left.
function playPoint() {
  const menuInputs = inputsFor(firstScene);
  if (menuInputs.length) {
    const press = readInput(menuInputs[0]).find(e => e.press !== undefined);
    if (press) return {point: press.pointer, from: path.basename(menuInputs[0])};
  }
  const menu = JSON.parse(fs.readFileSync(path.join(scenesDir, firstScene + '.json'), 'utf8'));
  const play = findObject(menu.objects, 'Play');
  const button = play && play.components.find(c => c.type === 'Button');
  const at = button ? button.anchoredPosition : [0, 0];
  return {point: [W / 2 + at[0], H / 2 + at[1]], from: firstScene + '.json'};
}

// --- PNG (8-bit RGB or RGBA, not interlaced), as the native screenshot writes it ------------
function readPng(file) {
  const b = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos), type = b.toString('ascii', pos + 4, pos + 8);
    const data = b.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); channels = data[9] === 6 ? 4 : 3; }
    if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, up = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = up; else if (f === 3) p = (a + up) >> 1;
      else if (f === 4) { const q = a + up - c, pa = Math.abs(q - a), pb = Math.abs(q - up), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? up : c; }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = line[x * channels + k];
    prev = line;
  }
  return {width, height, rgb: out};
}

// --- the page --------------------------------------------------------------------------------
const server = spawn('python3', [path.join(root, 'web/serve.py'), buildWeb], {stdio: ['ignore', 'pipe', 'inherit']});
const port = await new Promise((resolve, reject) => {
  server.stdout.on('data', d => { const m = /port: (\d+)/.exec(String(d)); if (m) resolve(Number(m[1])); });
  server.on('exit', code => reject(new Error('the server stopped: ' + code)));
});
// As on a phone: sound may start only once the player has touched the page.
const args = ['--mute-audio', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox to enter
const browser = await chromium.launch({executablePath: process.env.KESTRANE_CHROMIUM || '/usr/bin/chromium', headless: true, args});
const context = await browser.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
const page = await context.newPage();
const pageErrors = [];
page.on('pageerror', e => pageErrors.push(String(e)));
const url = `http://127.0.0.1:${port}/?seed=0`;

try {
  await page.goto(url);
  await page.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
  check(await page.evaluate(() => kestrane.scene()) === firstScene, `the page loads and shows ${firstScene}`);
  const audioBefore = await page.evaluate(() => kestrane.audioState());

  // From here the loop is held and advanced frame by frame, so that what the page shows can be
  // compared with the native run of the same frames and the same touches.
  await page.evaluate(() => kestrane.hold(true));
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return {x: r.left, y: r.top, w: r.width, h: r.height}; });
  const toClient = p => ({x: box.x + (p[0] + 0.5) * box.w / W, y: box.y + (H - 1 - p[1] + 0.5) * box.h / H});
  const cdp = await context.newCDPSession(page);
  const frameNow = () => page.evaluate(() => kestrane.frame());
  const step = async n => {
    if (n <= 0) return;
    const target = (await frameNow()) + n;
    await page.evaluate(k => kestrane.advance(k), n);
    await page.waitForFunction(t => kestrane.frame() >= t, target, {timeout: 60000});
  };
  // Scripted input (frames counted from 1 = the first frame after `start`) played as a finger:
  // each line's touch is felt in its frame. Returns the same lines in the page's frame numbers.
  const replay = async (events, start) => {
    let down = false, last = [0, 0];
    const played = [];
    for (const e of events) {
      await step(start + e.frame - 1 - (await frameNow()));
      if (e.pointer) last = e.pointer;
      const c = toClient(last);
      // A finger has no hover: moves count while it is down.
      if (down && e.pointer) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: c.x, y: c.y, id: 1}]});
      if (e.press !== undefined && e.press >= 0) { await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: c.x, y: c.y, id: 1}]}); down = true; }
      if (e.release !== undefined && e.release >= 0) { await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}); down = false; }
      played.push({...e, frame: start + e.frame});
    }
    return played;
  };

  // Whether the menu waits for the player: natively, with no input, it is still there after a while.
  const idleDump = path.join(tmp, 'idle.json');
  execFileSync(native, ['run', firstScene, '--content', content, '--seed', '0', '--frames', '90', '--dump', idleDump], {stdio: 'ignore'});
  const waits = JSON.parse(fs.readFileSync(idleDump, 'utf8')).scene === firstScene;
  const f0 = await frameNow();
  const menuInputs = inputsFor(firstScene);
  const {point, from} = playPoint();
  const menuEvents = menuInputs.length ? readInput(menuInputs[0])
    : [{frame: 1, pointer: point, press: 0}, {frame: 2, pointer: point, release: 0}];
  const played = await replay(menuEvents, f0);
  // The frame compared is the menu's, just after the touch: the level's frames can differ where
  // they draw what a float sine or cosine placed (see the closing note of the browser build).
  await step(played[played.length - 1].frame + 3 - (await frameNow()));
  const frames = await frameNow();
  // The same frame natively: the touch as scripted input in the frames it was felt in.
  const script = path.join(tmp, 'touch.input');
  fs.writeFileSync(script, played.map(e => JSON.stringify(e)).join('\n') + '\n');
  const shot = path.join(tmp, 'native.png');
  execFileSync(native, ['run', firstScene, '--content', content, '--seed', '0', '--frames', String(frames), '--input', script, '--screenshot', shot], {stdio: 'ignore'});
  const want = readPng(shot);
  const got = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('canvas'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
    let s = ''; for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
  let differing = 0;
  const where = {x0: W, y0: H, x1: -1, y1: -1};
  for (let i = 0; i < got.length; i += 3) {
    if (got[i] === want.rgb[i] && got[i + 1] === want.rgb[i + 1] && got[i + 2] === want.rgb[i + 2]) continue;
    differing++;
    const x = (i / 3) % W, y = Math.floor(i / 3 / W);
    Object.assign(where, {x0: Math.min(where.x0, x), y0: Math.min(where.y0, y), x1: Math.max(where.x1, x), y1: Math.max(where.y1, y)});
  }
  if (differing) {
    fs.copyFileSync(shot, path.join(os.tmpdir(), 'kestrane-browser-native.png'));
    fs.writeFileSync(path.join(os.tmpdir(), 'kestrane-browser-canvas.rgb'), got);
    console.log(`     differing pixels within x ${where.x0}-${where.x1}, y ${where.y0}-${where.y1} from the top`);
  }
  check(want.width === W && want.height === H && got.length === want.rgb.length && differing === 0,
    `the canvas at frame ${frames} equals the native screenshot (${differing} pixels differ)`);

  await step(120);
  const scene = await page.evaluate(() => kestrane.scene());
  if (waits) check(scene !== firstScene, `a touch on Play (at ${point.map(Math.round)} from ${from}) starts the game: ${scene}`);
  else skip('a touch on Play starts the game', `${firstScene} does not wait for the player yet: it moves on to ${scene} by itself`);
  await page.evaluate(() => kestrane.hold(false));
  await page.waitForFunction(() => kestrane.audioState() === 'running', null, {timeout: 10000}).catch(() => {});
  check(await page.evaluate(() => kestrane.audioState()) === 'running', `the sound runs after the touch (it was ${audioBefore} before)`);

  // The first level's scripted input, when the content has one, played to a win.
  const level = scene;
  const levelInputs = inputsFor(level);
  if (levelInputs.length) {
    await page.evaluate(() => kestrane.hold(true));
    await replay(readInput(levelInputs[0]), await frameNow());
    await step(120);
    const summary = await page.evaluate(() => kestrane.summary());
    check(/^result: won$/m.test(summary), `${path.basename(levelInputs[0])} wins ${level}`);
  } else {
    skip(`the first level's scripted input wins it`, `no content/${level}*.input yet`);
  }

  // What the stores committed is written through to IndexedDB: it is there after a reload.
  await page.waitForFunction(() => kestrane.persisted > 0, null, {timeout: 10000}).catch(() => {});
  const stores = await page.evaluate(() => {
    const dir = '/home/web_user/.local/share/kestrane', FS = kestrane.module.FS, out = {};
    for (const f of FS.readdir(dir)) if (f.endsWith('.db')) out[f] = Array.from(FS.readFile(dir + '/' + f));
    return out;
  });
  await page.reload();
  await page.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
  const reloaded = await page.evaluate(() => {
    const dir = '/home/web_user/.local/share/kestrane', FS = kestrane.module.FS, out = {};
    for (const f of FS.readdir(dir)) if (f.endsWith('.db')) out[f] = Array.from(FS.readFile(dir + '/' + f));
    return out;
  });
  const names = Object.keys(stores);
  const text = bytes => Buffer.from(bytes).toString('latin1');
  check(names.length > 0 && names.every(n => reloaded[n] && reloaded[n].length === stores[n].length),
    `after a reload the stores are there as committed: ${names.join(', ') || 'none'}`);
  // The menu reports a score once the game starts: its row, with the player's name, is there.
  const player = (project.services && project.services.gameServices && project.services.gameServices.player) || 'Player';
  const same = (a, b) => a && b && a.length === b.length && a.every((x, i) => x === b[i]);
  check(same(stores['leaderboard.db'], reloaded['leaderboard.db']) && text(reloaded['leaderboard.db']).includes(player),
    `a leaderboard row (${player}) survives the reload byte for byte`);
  if (reloaded['progress.db']) check(/won/.test(text(reloaded['progress.db'])), `the progress store still shows the win after the reload`);
  else skip(`the progress store shows the win after a reload`, 'no progress store in this build yet');
  // The services in their browser form, on a fresh page: a link opens by window.open (seen by a
  // stand-in that records it), and the share sheet hands the screenshot to the Web Share API as a
  // PNG file (a stand-in for the browser's sheet records what it was given).
  const menu = JSON.parse(fs.readFileSync(path.join(scenesDir, firstScene + '.json'), 'utf8'));
  const buttonAt = name => {
    const o = findObject(menu.objects, name), b = o && o.components.find(c => c.type === 'Button');
    return b ? [W / 2 + b.anchoredPosition[0], H / 2 + b.anchoredPosition[1]] : null;
  };
  const mail = buttonAt('Mail'), share = buttonAt('Share');
  if (mail && share) {
    const services = await context.newPage();
    await services.addInitScript(() => {
      window.__opened = [];
      window.open = (url, target, features) => { window.__opened.push({url: String(url), target, features}); return null; };
      window.__shared = [];
      navigator.canShare = () => true;
      navigator.share = r => { window.__shared.push({title: r.title, files: (r.files || []).map(f => ({name: f.name, type: f.type, size: f.size}))}); return Promise.resolve(); };
    });
    await services.goto(url);
    await services.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
    await services.evaluate(() => kestrane.hold(true));
    const cdp2 = await context.newCDPSession(services);
    const tap = async p => {
      const c = toClient(p);
      const f = await services.evaluate(() => kestrane.frame());
      await cdp2.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: c.x, y: c.y, id: 1}]});
      await services.evaluate(() => kestrane.advance(1));
      await services.waitForFunction(t => kestrane.frame() >= t, f + 1);
      await cdp2.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await services.evaluate(() => kestrane.advance(5));
      await services.waitForFunction(t => kestrane.frame() >= t, f + 6);
    };
    // The mail link by the mouse, the share sheet by a finger.
    const click = async p => {
      const c = toClient(p);
      const f = await services.evaluate(() => kestrane.frame());
      await services.mouse.move(c.x, c.y);
      await services.mouse.down();
      await services.evaluate(() => kestrane.advance(1));
      await services.waitForFunction(t => kestrane.frame() >= t, f + 1);
      await services.mouse.up();
      await services.evaluate(() => kestrane.advance(5));
      await services.waitForFunction(t => kestrane.frame() >= t, f + 6);
    };
    await click(mail);
    await tap(share);
    await services.waitForFunction(() => window.__shared.length > 0, null, {timeout: 5000}).catch(() => {});
    const opened = await services.evaluate(() => window.__opened);
    const shared = await services.evaluate(() => window.__shared);
    check(opened.length === 1 && /^mailto:/.test(opened[0].url) && opened[0].target === '_blank' && /noopener/.test(opened[0].features),
      `a click on Mail opens its link in a new tab by window.open, without an opener: ${opened.map(o => o.url.slice(0, 40)).join(', ')}`);
    check(shared.length === 1 && shared[0].files.length === 1 && shared[0].files[0].type === 'image/png' && shared[0].files[0].size > 0,
      `a touch on Share gives the share sheet the screenshot as a PNG file: ${JSON.stringify(shared.map(x => x.files))}`);
    await services.close();
  } else {
    skip('links and sharing in their browser form', `no Mail and Share buttons in ${firstScene}`);
  }
  check(pageErrors.length === 0, `no errors on the page${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
} catch (e) {
  failed++;
  console.log('FAIL ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(tmp, {recursive: true, force: true});
}
console.log(`browser: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed || !passed ? 1 : 0);
