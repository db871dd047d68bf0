// The browser build against the native one (run after scripts/build and scripts/web):
//   the game loop in WebAssembly under Node over native, on the same scene and frames, timed
//   inside each process by bench_web_loop (start-up, loading and the first frames left out),
//   the sides alternating round by round; then the page's time to its first frame in headless
//   Chromium over the native run's time to its first frame (a run of 1 frame, start-up included).
// Prints `ratio:` lines: the median of the rounds, with their range.
// usage: node bench/web_ratio.mjs [FRAMES] [ROUNDS] [SCENE...]   (default 20000 7 Level1 Bumpers)
//   KESTRANE_WARM_UP=N   untimed frames before the timed ones (default 100000)
//   KESTRANE_BENCH_STRICT=1   exits non-zero when a loop ratio is over its target (the native
//                             bench_web_loop --check judges the figures, as every bench does)
import {execFileSync, spawn} from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const [frames = '20000', rounds = '7', ...named] = process.argv.slice(2);
const scenes = named.length ? named : ['Level1', 'Bumpers'];
const content = path.join(root, 'content');
// Frames run untimed first, the same number on both sides. WebAssembly starts on the engine's
// baseline compiler and moves hot functions to the optimising one as they run; a level frame is
// light (well under a microsecond natively), so a few hundred frames would time mostly the move,
// not the game as it runs after its first seconds. KESTRANE_WARM_UP changes the count.
const warmUp = process.env.KESTRANE_WARM_UP || '100000';
const loopMs = (cmd, scene) => {
  const out = execFileSync(cmd[0], [...cmd.slice(1), content, scene, frames, warmUp], {encoding: 'utf8'});
  return Number(/loop_ms: ([0-9.]+)/.exec(out)[1]);
};
const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const line = (what, r) => console.log(`ratio: ${what} ${median(r).toFixed(2)} (range ${Math.min(...r).toFixed(2)}-${Math.max(...r).toFixed(2)}, ${r.length} rounds)`);

const loopTarget = 1.6;
const checks = [];  // what, ratio, target: for bench_web_loop --check
for (const scene of scenes) {
  const loop = [], nativeMs = [], wasmMs = [];
  for (let i = 0; i < Number(rounds); i++) {
    const n = loopMs([path.join(root, 'build/bench_web_loop')], scene);
    const w = loopMs(['node', path.join(root, 'build-web/bench_web_loop.js')], scene);
    nativeMs.push(n); wasmMs.push(w); loop.push(w / n);
  }
  console.log(`${scene}, ${frames} frames: native ${median(nativeMs).toFixed(1)} ms, wasm ${median(wasmMs).toFixed(1)} ms (medians)`);
  const what = `wasm loop / native loop, ${scene}`;
  line(`${what} (target at most ${loopTarget})`, loop);
  checks.push(what, median(loop).toFixed(2), String(loopTarget));
}

const time = (cmd, n) => {
  const t = process.hrtime.bigint();
  execFileSync(cmd[0], [...cmd.slice(1), 'run', scenes[0], '--content', content, '--frames', String(n)], {stdio: 'ignore'});
  return Number(process.hrtime.bigint() - t) / 1e6;
};
const native = [path.join(root, 'build/kestrane')];
const require = createRequire(import.meta.url);
// playwright-core as scripts/web installed it (KESTRANE_PLAYWRIGHT names another copy).
const webCache = process.env.KESTRANE_WEB_CACHE || path.join(os.homedir(), '.cache', 'kestrane-web');
const {chromium} = require(process.env.KESTRANE_PLAYWRIGHT || path.join(webCache, 'npm', 'node_modules', 'playwright-core'));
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

// Under KESTRANE_BENCH_STRICT=1 a loop ratio over its target makes this exit non-zero.
try {
  execFileSync(path.join(root, 'build/bench_web_loop'), ['--check', ...checks], {stdio: 'inherit'});
} catch (e) {
  process.exitCode = e.status || 1;
}
