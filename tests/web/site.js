// Driving the browser build in Debian's chromium: a static server on 127.0.0.1, the browser
// (never downloaded: puppeteer-core with /usr/bin/chromium), and the page's own hooks (the scene
// as JSON, the frame and load times) for clicks, waits and figures.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.env.MINDORA_WEB_SITE || path.join(root, 'build/web/site'));
const shots = path.resolve(process.env.MINDORA_WEB_SHOTS || path.join(root, 'build/web/shots'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// Generous: a loaded CI machine draws slowly; every wait polls for the state it needs.
const WAIT_MS = 60000;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json',
                '.data': 'application/octet-stream' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the page -----------------------------------------------------------------------------

async function dump(page) {
  return page.evaluate(() => window.mindora.dump());
}

function find(d, p) {
  return d.objects.find((o) => o.path === p);
}

// Waits until `check(dump)` holds; the last dump, for the message, when it never does.
async function until(page, what, check) {
  const end = Date.now() + WAIT_MS;
  let d = null;
  while (Date.now() < end) {
    d = await dump(page);
    if (d && d.objects && check(d)) return d;
    await new Promise((r) => setTimeout(r, 100));
  }
  const names = d && d.objects ? d.objects.filter((o) => o.activeInHierarchy && o.screenRect)
    .map((o) => o.path).slice(0, 60).join('\n  ') : '(no dump)';
  throw new Error(`timed out waiting for ${what}; scene ${d && d.scene}, active objects:\n  ${names}`);
}

// Clicks the centre of an object's screen rectangle (screen pixels, y up) as a mouse would.
// The house advert, which the menu shows now and then, is closed first.
async function click(page, p, { touch = false } = {}) {
  const shown = find(await dump(page), 'HouseAdvert/Panel/Close');
  if (!p.startsWith('HouseAdvert/') && shown && shown.activeInHierarchy) {
    await click(page, 'HouseAdvert/Panel/Close');
    await until(page, 'the advert to close', (x) => !(find(x, 'HouseAdvert/Panel') || {}).activeInHierarchy);
  }
  const d = await until(page, `${p} to be clickable`, (x) => {
    const o = find(x, p);
    return o && o.activeInHierarchy && o.screenRect;
  });
  const [x, y, w, h] = find(d, p).screenRect;
  const at = await page.evaluate((cx, cy) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + cx * r.width / c.width, y: r.top + (c.height - cy) * r.height / c.height };
  }, x + w / 2, y + h / 2);
  if (touch) {
    await page.touchscreen.touchStart(at.x, at.y);
    await nextFrames(page, 2);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await nextFrames(page, 2);
    await page.mouse.up();
  }
  await nextFrames(page, 2);
}

async function nextFrames(page, n) {
  await page.evaluate((k) => new Promise((resolve) => {
    const step = () => (k-- <= 0 ? resolve() : requestAnimationFrame(step));
    step();
  }), n);
}

async function scene(page, name) {
  return until(page, `scene ${name}`, (d) => d.scene === name);
}

// Takes a screenshot and checks it is a picture, not one flat colour.
async function screenshot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name + '.png');
  const png = await page.screenshot({ path: file });
  const look = await page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4 * 7) {
      const k = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    const total = px.length / (4 * 7);
    return { colours: counts.size, top: Math.max(...counts.values()) / total };
  }, Buffer.from(png).toString('base64'));
  // A win overlay is mostly one colour; a blank or black canvas is all one.
  assert.ok(look.colours > 12 && look.top < 0.99,
            `${name}.png looks blank: ${look.colours} colours, the commonest covers ${(look.top * 100).toFixed(0)}%`);
  return file;
}

async function waitSaved(page) {
  // The game's files reach the browser's storage a moment after they are written.
  await page.waitForFunction(() => {
    const s = window.Module && Module.mindoraStorage;
    return s && !s.copying && !s.again && s.copies > 0;
  }, { timeout: WAIT_MS, polling: 100 });
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mindora && window.mindora.ready, { timeout: WAIT_MS });
  return page.evaluate(() => window.mindora.firstFrameMs);
}

// Opens a game by its menu tile; the milliseconds from the click to the game's first frame.
async function openGame(page, tile, sceneName) {
  const before = await page.evaluate(() => window.mindora.scenes.length);
  await click(page, tile);
  await scene(page, sceneName);
  return page.evaluate((k, name) => {
    const shown = window.mindora.scenes.slice(k).find((s) => s.name === name);
    return shown ? shown.at - window.mindora.lastPointerUp : null;
  }, before, sceneName);
}

function frameFigures(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  return { fps: +(1000 / mean).toFixed(1), p95ms: +sorted[Math.floor(sorted.length * 0.95)].toFixed(1) };
}

// Frames a second and the slow frames from the browser's animation frames, and how much of a
// frame the game's own code took.
async function frameTimes(page, frames) {
  await page.evaluate(() => { window.mindora.frameTimes.length = 0; window.mindora.frameCosts.length = 0; });
  await page.waitForFunction((n) => window.mindora.frameTimes.length >= n,
                             { timeout: WAIT_MS, polling: 200 }, frames);
  const costs = await page.evaluate(() => window.mindora.frameCosts.slice());
  return { ...frameFigures(await page.evaluate(() => window.mindora.frameTimes.slice())),
           gameMs: +(costs.reduce((a, b) => a + b, 0) / Math.max(1, costs.length)).toFixed(1) };
}


// A fresh profile each time, and only what a test needs of the browser's own traffic.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mindora-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--window-size=1280,720',
                // WebGL in software, asked for by name (the silent fallback is going away).
                '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           userDataDir: profile,
                                           defaultViewport: { width: 1280, height: 720 } });
  return { browser, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

module.exports = { WAIT_MS, site, shots, serve, launch, dump, find, until, click, nextFrames, scene, screenshot,
                   waitSaved, open, openGame, frameTimes };
