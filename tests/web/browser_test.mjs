// The page in headless Chromium, as a player on a phone meets it: it loads, a touch on Play
// starts the game, content/Play.input played as a finger (each line in the frame the native
// `run --input` feels it in) wins the first level with the same log and result as natively, the
// canvas equals the native run's screenshots of the same frames (the menu, the level select, the
// level with the ball in flight), the sound runs, and a page closed the moment the score is
// acknowledged loses nothing: a new page has the stores as committed, the progress store with the
// win, the leaderboard with the won level's row (both read back by the native command). Then the
// links and the share sheet in their browser form.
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
// The game as a player starts it, from the menu to the first level's win.
const playScript = path.join(content, 'Play.input');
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
// The native command, on stores of its own in `data`.
function nativeRun(args, data) {
  fs.mkdirSync(data, {recursive: true});
  return execFileSync(native, [...args, '--content', content],
    {encoding: 'utf8', env: {...process.env, XDG_DATA_HOME: data, XDG_CACHE_HOME: data}, stdio: ['ignore', 'pipe', 'pipe']});
}
// The log lines of a run ("[93] Progress saved: ..."), without the network check's answer: it
// comes by the wall clock on either build, not in a frame of game time.
const logLines = lines => lines.filter(l => /^\[\d+\] /.test(l) && !/^\[\d+\] Network /.test(l));
const summaryLine = (text, key) => { const m = new RegExp('^' + key + ': (.*)$', 'm').exec(text); return m ? m[1] : null; };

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
const pageLog = [];
page.on('console', m => pageLog.push(m.text()));
const canvasRgb = async p => Buffer.from(await p.evaluate(() => {
  const c = document.getElementById('canvas'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rgb = new Uint8Array(c.width * c.height * 3);
  for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
  let s = ''; for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
  return btoa(s);
}), 'base64');
const readStores = p => p.evaluate(() => {
  const dir = '/home/web_user/.local/share/kestrane', FS = kestrane.module.FS, out = {};
  for (const f of FS.readdir(dir)) if (f.endsWith('.db')) out[f] = Array.from(FS.readFile(dir + '/' + f));
  return out;
});

try {
  // ?hold: the loop waits after its first frame, so that the script's first touch is felt in
  // its frame however long the page took to get here.
  await page.goto(url + '&hold');
  await page.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
  check(await page.evaluate(() => kestrane.scene()) === firstScene, `the page loads and shows ${firstScene}`);
  const audioBefore = await page.evaluate(() => kestrane.audioState());

  // From here the loop is held and advanced frame by frame, so that what the page shows can be
  // compared with the native run of the same frames and the same touches.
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

  // Content/Play.input played as a finger, each line felt in the frame `run --input` feels it
  // in: a line without "scene" in that frame of the run; a line with "scene": S in frame N of S,
  // counted from the frame S became active (1), each time it does. Touches are queued and fed at
  // the start of the next frame the page runs, as the native command applies the script's lines
  // just before the frame.
  const events = readInput(playScript);
  const felt = [];     // {frame, line}: each line, with the page's frame it was felt in
  const scenes = [];   // the scenes the page went through, with the frame each began in
  let down = false, last = [0, 0];
  const feel = async e => {
    if (e.pointer) last = e.pointer;
    const c = toClient(last);
    // A finger has no hover: moves count while it is down.
    if (down && e.pointer) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: c.x, y: c.y, id: 1}]});
    if (e.press !== undefined) { await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: c.x, y: c.y, id: 1}]}); down = true; }
    if (e.release !== undefined) { await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}); down = false; }
  };
  // Plays frame by frame until `done` holds or `limit` frames have run; `after(frame)` runs
  // after each frame.
  const playScriptUntil = async (done, limit, after) => {
    while ((await frameNow()) < limit) {
      const now = await page.evaluate(() => ({frame: kestrane.frame(), scene: kestrane.scene(), since: kestrane.sceneSince()}));
      if (!scenes.length || scenes[scenes.length - 1].scene !== now.scene || scenes[scenes.length - 1].since !== now.since)
        scenes.push({scene: now.scene, since: now.since});
      const frame = now.frame + 1, sceneFrame = frame - now.since + 1;
      for (const [i, e] of events.entries())
        if (e.scene !== undefined ? e.scene === now.scene && e.frame === sceneFrame : e.frame === frame) {
          if (e.key !== undefined) throw new Error(`${path.basename(playScript)}: a key line cannot be played as a touch`);
          await feel(e);
          felt.push({frame, line: i});
        }
      await step(1);
      await after(frame);
      if (await done()) return true;
    }
    return false;
  };

  // The frames compared with the native screenshots: the menu's, just before the touch on Play,
  // the level select's, a few frames after it, and the level's with the ball in flight, a few
  // frames after the script's last line (the release of the shot).
  const menuLines = events.filter(e => e.scene === firstScene);
  const shotFrames = menuLines.length
    ? [Math.min(...menuLines.map(e => e.frame)) - 1, Math.max(...menuLines.map(e => e.frame)) + 3] : [3];
  const lastLine = events[events.length - 1];
  const inFlightFrame = () => {
    const s = lastLine.scene === undefined ? {since: 1} : scenes.find(x => x.scene === lastLine.scene);
    return s ? s.since - 1 + lastLine.frame + 11 : -1;
  };
  const shots = new Map();
  // IndexedDB made slow: every write of the data folder starts 1.5 s late, so that a commit
  // acknowledged before its write has finished would be lost when the page closes at once.
  await page.evaluate(() => {
    const FS = kestrane.module.FS, sync = FS.syncfs.bind(FS);
    FS.syncfs = (populate, done) => populate ? sync(populate, done) : setTimeout(() => sync(populate, done), 1500);
  });
  const won = await playScriptUntil(async () => /^result: won$/m.test(await page.evaluate(() => kestrane.summary())), 1800,
    async frame => {
      if (frame === inFlightFrame() && !shotFrames.includes(frame)) shotFrames.push(frame);
      if (shotFrames.includes(frame)) shots.set(frame, await canvasRgb(page));
    });
  const wonAt = await frameNow();
  const summary = await page.evaluate(() => kestrane.summary());
  const logAtWin = pageLog.slice();
  check(await page.waitForFunction(() => kestrane.audioState() === 'running', null, {timeout: 10000}).then(() => true, () => false),
    `the sound runs after the touch (it was ${audioBefore} before)`);

  // The won level's score goes to its leaderboard; the answer comes through the services once
  // the stores are written through, so the page runs on until the summary reports it.
  const reported = async () => /^score reports: [1-9].*: successfully/m.test(await page.evaluate(() => kestrane.summary()));
  const reportFrom = Date.now();
  while (Date.now() - reportFrom < 20000 && !(await reported())) await step(5);
  const finalSummary = await page.evaluate(() => kestrane.summary());
  const level = summaryLine(finalSummary, 'level'), score = summaryLine(finalSummary, 'score');
  const board = (/^score reports: \d+, last \d+ to ([^:]+):/m.exec(finalSummary) || [])[1];

  // Acknowledged means kept: the page is closed the moment the score is acknowledged (its write
  // to IndexedDB made slow above), and a new page finds the stores as they were committed.
  const stores = await readStores(page);
  await page.close();
  const reopened = await context.newPage();
  reopened.on('pageerror', e => pageErrors.push(String(e)));
  await reopened.goto(url + '&hold');
  await reopened.waitForFunction(() => window.kestrane && window.kestrane.firstFrameAt !== null, null, {timeout: 60000});
  const reloaded = await readStores(reopened);
  await reopened.close();
  const names = Object.keys(stores);
  const same = (a, b) => a && b && a.length === b.length && a.every((x, i) => x === b[i]);
  check(names.includes('progress.db') && names.includes('leaderboard.db') && names.every(n => same(stores[n], reloaded[n])),
    `closed the moment the score was acknowledged, a new page has the stores byte for byte as committed: ${names.map(n => n + (same(stores[n], reloaded[n]) ? '' : ' (lost)')).join(', ') || 'none'}`);

  // The menu waits for the player: natively, with no input, it is still there after a while.
  const idle = path.join(tmp, 'idle.json');
  nativeRun(['run', firstScene, '--seed', '0', '--frames', '90', '--dump', idle], path.join(tmp, 'idle'));
  const waits = JSON.parse(fs.readFileSync(idle, 'utf8')).scene === firstScene;
  const played = scenes.map(x => `${x.scene} from ${x.since}`).join(', ');
  const afterMenu = scenes.length > 1 ? scenes[1].scene : null;
  check(waits && afterMenu !== null && afterMenu !== firstScene,
    `a touch on Play starts the game (the menu ${waits ? 'waits' : 'does not wait'} for the player; the page played ${played})`);

  // The same run natively: the same script, as many frames. Its log has the same lines in the
  // same frames (the win is logged in the frame it happened), and its summary the same result.
  const nativeOut = nativeRun(['run', '--seed', '0', '--frames', String(wonAt), '--input', playScript], path.join(tmp, 'native'));
  const nativeLog = logLines(nativeOut.split('\n')), webLog = logLines(logAtWin);
  const game = text => ['level', 'result', 'stars', 'score'].map(k => `${k}: ${summaryLine(text, k)}`).join(', ');
  check(won && felt.length === new Set(felt.map(f => f.line)).size && felt.length === events.length,
    `${path.basename(playScript)} wins the first level in the page: every line felt once (${felt.length} of ${events.length}), ${summaryLine(summary, 'result')} at frame ${wonAt}`);
  check(won && JSON.stringify(nativeLog) === JSON.stringify(webLog) && game(nativeOut) === game(summary),
    `the native run of ${path.basename(playScript)} logs the same lines in the same frames and ends the same (${game(summary)})` +
    (JSON.stringify(nativeLog) === JSON.stringify(webLog) ? '' : `\n     native: ${nativeLog.join(' | ')}\n     page:   ${webLog.join(' | ')}`));

  // The canvas at the compared frames against the native screenshots of them. The native run
  // starts from empty stores, as the fresh page does: stores with a win or another language
  // draw another menu.
  for (const shotFrame of shotFrames) {
    const shotFile = path.join(tmp, `native-${shotFrame}.png`);
    nativeRun(['run', '--seed', '0', '--frames', String(shotFrame), '--input', playScript, '--screenshot', shotFile], path.join(tmp, `shot-${shotFrame}`));
    const want = readPng(shotFile);
    const got = shots.get(shotFrame) || Buffer.alloc(0);
    let differing = 0;
    const where = {x0: W, y0: H, x1: -1, y1: -1};
    for (let i = 0; i < got.length; i += 3) {
      if (got[i] === want.rgb[i] && got[i + 1] === want.rgb[i + 1] && got[i + 2] === want.rgb[i + 2]) continue;
      differing++;
      const x = (i / 3) % W, y = Math.floor(i / 3 / W);
      Object.assign(where, {x0: Math.min(where.x0, x), y0: Math.min(where.y0, y), x1: Math.max(where.x1, x), y1: Math.max(where.y1, y)});
    }
    if (differing) {
      fs.copyFileSync(shotFile, path.join(os.tmpdir(), `kestrane-browser-native-${shotFrame}.png`));
      fs.writeFileSync(path.join(os.tmpdir(), `kestrane-browser-canvas-${shotFrame}.rgb`), got);
      console.log(`     differing pixels within x ${where.x0}-${where.x1}, y ${where.y0}-${where.y1} from the top`);
    }
    const scene = [...scenes].reverse().find(x => x.since <= shotFrame);
    check(want.width === W && want.height === H && got.length === want.rgb.length && differing === 0,
      `the canvas at frame ${shotFrame} (${scene ? scene.scene : '?'}) equals the native screenshot (${shots.has(shotFrame) ? differing + ' pixels differ' : 'the page never drew it'})`);
  }

  // The reloaded stores, read by the native command: the level's win and its leaderboard row.
  const data = path.join(tmp, 'reloaded');
  fs.mkdirSync(path.join(data, 'kestrane'), {recursive: true});
  for (const n of Object.keys(reloaded)) fs.writeFileSync(path.join(data, 'kestrane', n), Buffer.from(reloaded[n]));
  const levels = reloaded['progress.db'] ? nativeRun(['levels'], data) : '';
  const levelLine = levels.split('\n').find(l => new RegExp(`^\\S+ \\d+ ${level} `).test(l)) || '';
  check(level && score && new RegExp(`best ${score} stars`).test(levelLine),
    `in the new page the progress store still shows the win: ${levelLine.trim() || 'no line for ' + level}`);
  const player = (project.services && project.services.gameServices && project.services.gameServices.player) || 'Player';
  const scores = reloaded['leaderboard.db'] ? nativeRun(['scores'], data) : '';
  const boardAt = board ? scores.indexOf(board + ' ') : -1;
  const row = boardAt >= 0 ? (scores.slice(boardAt).split('\n').slice(1).find(l => /^\s+\d+\. /.test(l)) || '') : '';
  check(board && new RegExp(`^\\s+1\\. ${score}\\s+${player}\\s`).test(row),
    `in the new page the won level's leaderboard row is there: ${board || 'no board reported'}: ${row.trim() || 'none'}`);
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
