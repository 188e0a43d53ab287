// The browser build played in Debian's chromium: the menu, three games opened by their tiles,
// memory pairs won by clicks, the back button, a reload that keeps the language and the
// word-search board, and screenshots that show something. Figures (load times, frame times)
// are printed, never asserted.
//
//   MINDORA_WEB_SITE=build/web/site node --test tests/web/
//
// The site is served on 127.0.0.1 without cross-origin isolation: the game needs no threads.
'use strict';

const test = require('node:test');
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

async function frameTimes(page, frames) {
  await page.evaluate(() => { window.mindora.frameTimes.length = 0; });
  await page.waitForFunction((n) => window.mindora.frameTimes.length >= n,
                             { timeout: WAIT_MS, polling: 200 }, frames);
  return frameFigures(await page.evaluate(() => window.mindora.frameTimes.slice()));
}

// --- the run ------------------------------------------------------------------------------

test('the browser build plays, saves and reloads', { timeout: 15 * 60 * 1000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'mindora.wasm')), `no site in ${site}: run scripts/web.sh`);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mindora-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--window-size=1280,720',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           userDataDir: profile,
                                           defaultViewport: { width: 1280, height: 720 } });
  const figures = {};
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

    figures.menuFirstFrameMs = Math.round(await open(page, url));
    let d = await scene(page, 'MainMenu');
    await screenshot(page, 'menu-first-run');

    // The first run asks for the children's age: the youngest, so memory pairs is easy.
    await click(page, 'Canvas/DifficultyScreen/Panel/btnFacil');
    await nextFrames(page, 10);
    if ((find(await dump(page), 'Canvas/DifficultyScreen/Panel/OK') || {}).activeInHierarchy)
      await click(page, 'Canvas/DifficultyScreen/Panel/OK');
    d = await until(page, 'the first-run screen to close',
                    (x) => !(find(x, 'Canvas/DifficultyScreen') || {}).activeInHierarchy);
    await screenshot(page, 'menu');

    // Three games by their tiles; back to the menu by Escape, by the browser's back button,
    // and by the game's home button.
    figures.gameFirstFrameMs = {};
    figures.gameFps = {};
    const ways = [
      ['Canvas/Games/Game1', 'Game1_Guess', async () => page.keyboard.press('Escape')],
      ['Canvas/Games/Game6', 'Game6_Find', async () => page.goBack()],
      ['Canvas/Games/Game3', 'Game3_Concentration', async () => click(page, 'Canvas/Home')],
    ];
    for (const [tile, name, back] of ways) {
      figures.gameFirstFrameMs[name] = Math.round(await openGame(page, tile, name));
      figures.gameFps[name] = await frameTimes(page, 120);
      await screenshot(page, name);
      await back();
      await scene(page, 'MainMenu');
    }

    // Memory pairs, easy, to its win overlay: the pictures are read from the scene.
    figures.gameFirstFrameMs.Game5_Memory = Math.round(await openGame(page, 'Canvas/Games/Game5', 'Game5_Memory'));
    d = await dump(page);
    const card = (k) => `Canvas/PlayArea/Board/Carta(Clone)[${k}]`;
    const pictures = [];
    for (let k = 0; find(d, card(k)); ++k) pictures.push(find(d, card(k) + '/Interior/Imatge').texture);
    assert.ok(pictures.length >= 4 && pictures.length % 2 === 0, `a deal of ${pictures.length} cards`);
    const done = new Set();
    for (let a = 0; a < pictures.length; ++a) {
      if (done.has(a)) continue;
      const b = pictures.findIndex((p, k) => k !== a && !done.has(k) && p === pictures[a]);
      assert.ok(b > a, `no pair for card ${a} (${pictures[a]})`);
      for (const k of [a, b]) {
        await until(page, `card ${k} to be ready`, (x) => {
          const g = find(x, 'Game5_Memory');
          return find(x, card(k) + '/Tapa/Dors').activeInHierarchy && g && g.STOP_GAME === false;
        });
        await click(page, card(k) + '/Tapa');
      }
      done.add(a).add(b);
    }
    await until(page, 'the win overlay', (x) => find(x, 'Overlays/WinLayer').active === true);
    await nextFrames(page, 30);
    await screenshot(page, 'memory-won');
    await page.keyboard.press('Escape');
    await scene(page, 'MainMenu');

    // A language chosen and a word-search board begun are both there after a reload.
    await t.test('a reload keeps the language and the word-search board', async () => {
      const language = (x) => x.settings.LANGUAGE;
      const was = language(await dump(page));
      await click(page, 'Canvas/TopBar/btnPt');
      d = await until(page, 'the language to change', (x) => language(x) !== was);
      const chosen = language(d);

      await openGame(page, 'Canvas/Games/Game2', 'Game2_WordSearch');
      await click(page, 'Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/CategoryItem(Clone)[0]/Item');
      const board = (x) => (find(x, 'Game2_WordSearch') || {}).wordPlacements || '';
      d = await until(page, 'a word-search board', (x) => board(x).length > 0);
      const placements = board(d);
      await screenshot(page, 'word-search');
      await waitSaved(page);

      await open(page, url);
      d = await scene(page, 'MainMenu');
      assert.equal(language(d), chosen, 'the language after a reload');
      assert.ok(!(find(d, 'Canvas/DifficultyScreen') || {}).activeInHierarchy, 'the first-run screen came back');
      await openGame(page, 'Canvas/Games/Game2', 'Game2_WordSearch');
      d = await until(page, 'the board in progress offered',
                      (x) => (find(x, 'Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent') || {}).activeInHierarchy);
      const cont = d.objects.find((o) => o.path.startsWith('Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent/') &&
                                         o.activeInHierarchy && o.components.includes('Button'));
      await click(page, cont ? cont.path : 'Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent');
      d = await until(page, 'the board again', (x) => board(x).length > 0 &&
                      (find(x, 'Canvas/PlayArea/Pages/GameScreen') || {}).activeInHierarchy);
      assert.equal(board(d), placements, 'the word-search board after a reload');
      await nextFrames(page, 40);  // the page has slid in
      await screenshot(page, 'word-search-reloaded');
      // The back key leaves the game page for the category page, then the game.
      for (let k = 0; k < 3 && (await dump(page)).scene !== 'MainMenu'; ++k) {
        await page.keyboard.press('Escape');
        await nextFrames(page, 30);
      }
      await scene(page, 'MainMenu');
    });

    // A phone turned upright: the canvas follows the window at the screen's pixel density,
    // the menu is laid out again, and a finger opens a game.
    await t.test('a phone: upright, three pixels a point, touch', async () => {
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await page.waitForFunction(() => {
        const c = document.getElementById('canvas');
        return c.width === 390 * 3 && c.height === 844 * 3;
      }, { timeout: WAIT_MS, polling: 100 });
      d = await until(page, 'the menu laid out upright', (x) => {
        const tile = find(x, 'Canvas/Games/Game5');
        return tile && tile.screenRect && tile.screenRect[0] + tile.screenRect[2] <= 390 * 3;
      });
      await nextFrames(page, 10);
      await screenshot(page, 'phone-menu');
      await click(page, 'Canvas/Games/Game5', { touch: true });
      await scene(page, 'Game5_Memory');
      await nextFrames(page, 30);
      await screenshot(page, 'phone-memory');
      await page.setViewport({ width: 1280, height: 720 });
    });

    assert.deepEqual(errors, [], 'errors on the page');
  } finally {
    console.log('web figures: ' + JSON.stringify(figures));
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
