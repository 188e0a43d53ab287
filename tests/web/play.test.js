// The browser build played in Debian's chromium: the menu, three games opened by their tiles,
// memory pairs won by clicks, the back button, a reload that keeps the language and the
// word-search board, and screenshots that show something. Figures (load times, frame times)
// are printed, never asserted.
//
//   scripts/test-web.sh (builds the site, installs puppeteer-core, runs this file)
//
// The site is served on 127.0.0.1 without cross-origin isolation: the game needs no threads.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { WAIT_MS, site, shots, serve, launch, dump, find, until, click, nextFrames, scene, screenshot,
        waitSaved, open, openGame, frameTimes } = require('./site');

// --- the run ------------------------------------------------------------------------------

test('the browser build plays, saves and reloads', { timeout: 15 * 60 * 1000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'mindora.wasm')), `no site in ${site}: run scripts/web.sh`);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await launch();
  const figures = {};
  const errors = [];
  const consoleLines = [];  // kept beside the screenshots, for a failure's story
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      consoleLines.push(`${m.type()}: ${m.text()}`);
      if (m.type() === 'error') errors.push(m.text());
    });

    const fetched = [];  // what the page asked the server for, by file name
    page.on('request', (r) => fetched.push(path.basename(new URL(r.url()).pathname)));
    const voiceRequests = () => fetched.filter((f) => f.startsWith('voice-') && f.endsWith('.data'));

    figures.menuFirstFrameMs = Math.round(await open(page, url));
    figures.load = await page.evaluate(() => {
      const m = window.mindora, r = (x) => Math.round(x);
      return { downloaded: r(m.downloadedMs), compiled: r(m.compiledMs), started: r(m.startedMs),
               firstFrame: r(m.firstFrameMs) };
    });
    let d = await scene(page, 'MainMenu');
    await screenshot(page, 'menu-first-run');
    // The session's voice lines come after the first frame, and no other language's.
    await page.waitForFunction(() => window.mindora.voice && Object.keys(window.mindora.voice).length === 1,
                               { timeout: WAIT_MS });
    figures.voice = await page.evaluate(() => window.mindora.voice);
    assert.equal(voiceRequests().length, 1, `voice packages fetched: ${voiceRequests()}`);

    // The first run asks for the children's age: the youngest, so memory pairs is easy.
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    figures.soundBeforeTheFirstTap = await audio();
    await click(page, 'Canvas/DifficultyScreen/Panel/btnFacil');
    // The first tap lets the page play sound.
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: WAIT_MS });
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
      // Its voice lines arrive, and the game's instruction is spoken from them.
      await page.waitForFunction(() => window.mindora.voice && window.mindora.voice.pt, { timeout: WAIT_MS });
      figures.voice = await page.evaluate(() => window.mindora.voice);
      assert.ok(voiceRequests().length === 2 && voiceRequests().includes('voice-pt.data'),
                `voice packages fetched: ${voiceRequests()}`);

      await openGame(page, 'Canvas/Games/Game2', 'Game2_WordSearch');
      await page.waitForFunction(() => window.mindora.spoken.includes('voice/pt/game2'), { timeout: WAIT_MS })
        .catch(async () => {
          const said = await page.evaluate(() => window.mindora.spoken);
          assert.fail(`the Portuguese instruction was not spoken (said: ${JSON.stringify(said)})`);
        });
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

    // Before the game: the loading bar shows the bytes so far; without WebAssembly the page
    // says so in the three languages.
    await t.test('the loading bar and the page for browsers without WebAssembly', async () => {
      const slow = await browser.newPage();
      await slow.setRequestInterception(true);
      let release;
      const held = new Promise((r) => { release = r; });
      slow.on('request', (r) => (r.url().endsWith('mindora.data') ? held.then(() => r.continue()) : r.continue()));
      await slow.goto(url);
      // The game's code has come, its data has not: the bar stands part of the way.
      await slow.waitForFunction(() => window.mindora && window.mindora.downloaded > 0, { timeout: WAIT_MS });
      const width = await slow.evaluate(() => parseFloat(document.getElementById('fill').style.width));
      assert.ok(width > 0 && width < 100, `the bar at ${width}% while the data is held back`);
      await screenshot(slow, 'loading');
      release();
      await slow.waitForFunction(() => window.mindora.ready, { timeout: WAIT_MS });
      await slow.close();

      const old = await browser.newPage();
      await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await old.goto(url);
      const shown = await old.evaluate(() => {
        const box = document.getElementById('unsupported');
        return { visible: !box.hidden && box.getBoundingClientRect().height > 0,
                 languages: [...box.querySelectorAll('[lang]')].map((e) => e.lang).sort() };
      });
      assert.deepEqual(shown, { visible: true, languages: ['en', 'es', 'pt'] });
      await screenshot(old, 'no-webassembly');
      await old.close();
    });

    assert.deepEqual(errors, [], 'errors on the page');
    assert.deepEqual(consoleLines.filter((l) => /cannot read|could not be fetched|bad entry/.test(l)), [],
                     'voice lines that could not be read');
  } finally {
    console.log('web figures: ' + JSON.stringify(figures));
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, 'console.txt'), consoleLines.join('\n') + '\n');
    await close();
    server.close();
  }
});
