// SPDX-License-Identifier: MIT
// The web build in a real browser: Debian's Chromium, headless, drawing WebGL 2 on the CPU,
// driven through the DevTools protocol (puppeteer-core). Run by scripts/web-test, which builds
// the page first. Touches here are the protocol's touch events, as a phone's finger makes them,
// not the runner's scripted input.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.ONESCREEN_WEB_SITE || path.join(root, 'build/web/site'));
const desktop = path.resolve(process.env.ONESCREEN_BINARY || path.join(root, 'build/asan/app/onescreen'));
const shots = path.join(root, 'build/web/shots');
const scenes = path.join(root, 'scenes');

let server;
let base;
let browser;

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};

before(async () => {
  server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(site, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  browser = await puppeteer.launch({executablePath, args, headless: true, protocolTimeout: 600000});
  fs.mkdirSync(shots, {recursive: true});
});

after(async () => {
  await browser?.close();
  server?.close();
});

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(page, what, fn, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await page.evaluate(fn).catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

async function phonePage(context = browser) {
  const page = await context.newPage();
  await page.setViewport({width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  page.on('pageerror', (e) => console.log('page error:', e.message));
  return page;
}

const sceneLoaded = (name) =>
  new Function(`return window.onescreen && onescreen.events().some(
    (e) => e.type === 'scene_loaded' && e.name === ${JSON.stringify(name)})`);

// Components of a class in the page's live scene.
function componentsOf(scene, cls) {
  const found = [];
  const walk = (o) => {
    for (const c of o.components || []) if (c.class === cls) found.push(c);
    for (const ch of o.children || []) walk(ch);
  };
  for (const o of scene.objects) walk(o);
  return found;
}

// Distinct colours in the canvas as the page shows it: a drawn scene has many, a blank one few.
const canvasColours = () => {
  const c = document.getElementById('canvas');
  const t = document.createElement('canvas');
  t.width = 72;
  t.height = 128;
  const g = t.getContext('2d');
  g.drawImage(c, 0, 0, t.width, t.height);
  const d = g.getImageData(0, 0, t.width, t.height).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  return seen.size;
};

test('the start screen shows, a touch on PLAY starts the climb, two fingers hold both controls', async () => {
  const page = await phonePage();
  await page.goto(base);
  await until(page, 'scene "0"', sceneLoaded('0'));
  await until(page, 'frames drawn', () => onescreen.scene().frame > 30);
  await page.screenshot({path: path.join(shots, '0.png')});
  assert.ok((await page.evaluate(canvasColours)) > 40, 'the start screen is drawn');

  const play = await page.evaluate(() => onescreen.pointOf('play'));
  assert.ok(play, 'PLAY is on screen');
  await page.touchscreen.tap(play.x, play.y);
  await until(page, 'scene "1" after the touch', sceneLoaded('1'), 10000);
  await until(page, 'the climb running', () => onescreen.scene().scene === '1' && onescreen.scene().frame > 0);

  const left = await page.evaluate(() => onescreen.pointOf('left_control'));
  const right = await page.evaluate(() => onescreen.pointOf('right_control'));
  assert.ok(left && right, 'both controls are on screen');
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  await touch('touchStart', [{x: left.x, y: left.y, id: 1}]);
  await touch('touchStart', [{x: left.x, y: left.y, id: 1}, {x: right.x, y: right.y, id: 2}]);
  await sleep(400);
  const held = componentsOf(await page.evaluate(() => onescreen.scene()), 'climb_control')[0];
  await page.screenshot({path: path.join(shots, '1-two-fingers.png')});
  await touch('touchEnd', []);
  assert.ok(held, 'the climb has its control');
  assert.equal(held.fields.a, true, 'LEFT is held');
  assert.equal(held.fields.b, true, 'RIGHT is held');
  await sleep(300);
  const released = componentsOf(await page.evaluate(() => onescreen.scene()), 'climb_control')[0];
  assert.equal(released.fields.a || released.fields.b, false, 'both let go');
  await page.close();
});

test('the climb\'s demo played by real touch events reaches its won panel', async () => {
  const page = await phonePage();
  await page.goto(`${base}?scene=1`);
  await until(page, 'scene "1"', sceneLoaded('1'));
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  // The demo's touches, each sent as a finger's when the page's game reaches its time.
  const steps = [];
  for (const line of fs.readFileSync(path.join(scenes, 'demos/1.txt'), 'utf8').split('\n')) {
    const m = /^\s*([0-9.]+)\s+touch_(down|move|up)\s+(\d+)\s+([0-9.]+)\s+([0-9.]+)/.exec(line);
    if (m) steps.push({t: Number(m[1]), phase: m[2], id: Number(m[3]),
                       x: rect.left + (Number(m[4]) / 720) * rect.width,
                       y: rect.top + (1 - Number(m[5]) / 1280) * rect.height});
  }
  assert.ok(steps.length > 10, 'the demo is touches');
  const cdp = await page.createCDPSession();
  const down = new Map();
  const start = await page.evaluate(() => onescreen.scene().frame);
  for (const step of steps) {
    await until(page, `frame of ${step.t} s`,
                new Function(`return onescreen.scene().frame >= ${start + Math.round(step.t * 60)}`));
    if (step.phase === 'up') down.delete(step.id);
    else down.set(step.id, {x: step.x, y: step.y, id: step.id});
    const type = step.phase === 'down' ? 'touchStart' : step.phase === 'up' ? 'touchEnd' : 'touchMove';
    await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: [...down.values()]});
  }
  const won = await until(page, 'the won panel', () => onescreen.events().find(
    (e) => e.type === 'set_active' && e.value === true && /(^|\/)won/.test(e.object)), 60000);
  await page.screenshot({path: path.join(shots, '1-won-by-touch.png')});
  assert.ok(won);
  await page.close();
});

// The panels a run showed: won, lost and game-over panels set active (scenes.md's names).
function endPanels(events) {
  const shown = new Set();
  for (const e of events)
    if (e.type === 'set_active' && e.value === true) {
      const leaf = String(e.object).split('/').pop();
      if (/^(won|lost|game_over)/.test(leaf)) shown.add(leaf);
    }
  return [...shown].sort();
}

const engineErrors = (events) =>
  events.filter((e) => e.type === 'log' && /^engine error/.test(e.message)).map((e) => e.message);

// Run time of a demo's quit line, plus a second.
function demoSeconds(file) {
  let last = 0;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^\s*([0-9.]+)\s+quit\b/.exec(line);
    if (m) last = Number(m[1]);
  }
  return last > 0 ? last + 1 : 60;
}

function desktopRun(scene, seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'onescreen-web-'));
  const events = path.join(dir, 'events.jsonl');
  return new Promise((done, fail) => {
    childProcess.execFile(desktop, ['--headless', '--scene', scene, '--input',
      path.join(scenes, 'demos', scene + '.txt'), '--seconds', String(seconds), '--events', events,
      '--data-dir', path.join(dir, 'data')], {env: {...process.env, SDL_VIDEODRIVER: 'offscreen'}},
    (err) => {
      if (err && err.code !== 0 && typeof err.code !== 'number') return fail(err);
      const lines = fs.readFileSync(events, 'utf8').split('\n').filter((l) => l);
      fs.rmSync(dir, {recursive: true, force: true});
      done(lines.map((l) => JSON.parse(l)));
    });
  });
}

test('every scene\'s demo plays in the page to the same end as headless on the desktop', async () => {
  const names = fs.readdirSync(scenes).filter((f) => f.endsWith('.json')).map((f) => f.slice(0, -5))
    .filter((n) => fs.existsSync(path.join(scenes, 'demos', n + '.txt'))).sort();
  assert.ok(names.length > 40, 'the shipped scenes are found');
  const failures = [];
  const queue = [...names];
  const worker = async () => {
    const context = await browser.createBrowserContext();
    for (let name; (name = queue.shift()) !== undefined;) {
      const seconds = demoSeconds(path.join(scenes, 'demos', name + '.txt'));
      const page = await context.newPage();
      await page.goto(`${base}?scene=${name}&input=${name}&headless=1&seconds=${seconds}`);
      await until(page, `the demo of "${name}"`, () => onescreen.ended, 300000);
      const web = await page.evaluate(() => ({events: onescreen.events(), status: onescreen.status}));
      await page.close();
      const home = await desktopRun(name, seconds);
      const want = endPanels(home), got = endPanels(web.events);
      const errors = engineErrors(web.events);
      if (JSON.stringify(want) !== JSON.stringify(got) || errors.length || web.status !== 0)
        failures.push(`"${name}": desktop ${JSON.stringify(want)}, page ${JSON.stringify(got)}` +
                      `, status ${web.status}${errors.length ? ', ' + errors[0] : ''}`);
    }
    await context.close();
  };
  await Promise.all(Array.from({length: Math.max(2, Math.min(6, os.cpus().length))}, worker));
  assert.deepEqual(failures, []);
});

test('a best score saved in "2" is there after the page is reloaded', async () => {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${base}?scene=2&input=2&headless=1&seconds=${demoSeconds(path.join(scenes, 'demos/2.txt'))}`);
  await until(page, 'the demo of "2"', () => onescreen.ended, 120000);
  await page.evaluate(() => onescreen.save());
  const saved = await page.evaluate(() => JSON.parse(Module.FS.readFile('/data/store.json', {encoding: 'utf8'})));
  const best = Object.values(saved).find((v) => typeof v === 'number' && v > 0);
  assert.ok(best > 0, 'the demo made a best score: ' + JSON.stringify(saved));

  await page.goto(`${base}?scene=2`); // a new page load: memory is gone, IndexedDB is not
  await until(page, 'scene "2"', sceneLoaded('2'));
  await until(page, 'frames', () => onescreen.scene().frame > 10);
  const labels = componentsOf(await page.evaluate(() => onescreen.scene()), 'TextLabel')
    .map((c) => String(c.fields.text));
  assert.ok(labels.includes('BEST SCORE: ' + best), 'the best score is shown: ' + labels.join(' | '));
  await context.close();
});

test('sound runs after the first touch and the mixer feeds it', async () => {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${base}?scene=2`);
  await until(page, 'scene "2"', sceneLoaded('2'));
  await until(page, 'frames', () => onescreen.scene().frame > 10);
  await page.touchscreen.tap(180, 320);
  await until(page, 'a running audio context', () => onescreen.audio().contexts.some((c) => c.state === 'running'), 10000);
  const first = await page.evaluate(() => onescreen.audio());
  await sleep(600);
  const later = await page.evaluate(() => onescreen.audio());
  assert.ok(later.mixed > first.mixed, `the mixer renders (${first.mixed} then ${later.mixed} frames)`);
  assert.ok(later.contexts[0].time > first.contexts[0].time, 'the audio clock runs');
  await context.close();
});
