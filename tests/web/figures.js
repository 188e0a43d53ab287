// Load and frame figures of the browser build, every game at the hardest difficulty at
// 1280x720: the download (each file's bytes and gzip -9 bytes, as a compressing server sends
// them, and a session's total in each language: the page, the game and that language's voice
// lines), the menu's first frame after navigation, each game's first frame after its tile is
// clicked, and frames a second from requestAnimationFrame. A measurement, not a test: it
// prints one JSON line. Headless chromium draws WebGL in software, so frame rates here are a
// floor; run it on an idle machine. `glDraws` is WebGL draw calls per animation frame, a figure
// of the drawing asked of the browser that the machine's load does not move.
//
//   NODE_PATH=build/web/node/node_modules node tests/web/figures.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, launch, dump, find, until, click, nextFrames, scene, open, frameTimes,
        site } = require('./site');

async function backToMenu(page) {
  for (let k = 0; k < 4 && (await dump(page)).scene !== 'MainMenu'; ++k) {
    await page.keyboard.press('Escape');
    await nextFrames(page, 30);
  }
  await scene(page, 'MainMenu');
}

// Bytes and gzip -9 bytes of every file of the site; a session's download in each language.
function sizes() {
  const files = {};
  for (const name of fs.readdirSync(site).sort()) {
    const body = fs.readFileSync(path.join(site, name));
    files[name] = { bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  }
  const sum = (names) => names.reduce((n, f) => n + (files[f] ? files[f].gzip : 0), 0);
  const common = sum(Object.keys(files).filter((f) => !f.startsWith('voice-')));
  const session = {};
  for (const f of Object.keys(files)) {
    const m = /^voice-(\w+)\.data$/.exec(f);
    if (m) session[m[1]] = common + sum([f, `voice-${m[1]}.json`]);
  }
  return { files, sessionGzip: session };
}

(async () => {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await launch();
  const out = { download: sizes(), menuFirstFrameMs: [], games: {} };
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.glDraws = 0;
      for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype])
        for (const f of ['drawElements', 'drawArrays']) {
          const call = P[f];
          P[f] = function (...a) { window.glDraws++; return call.apply(this, a); };
        }
    });
    for (let k = 0; k < 3; ++k) out.menuFirstFrameMs.push(Math.round(await open(page, url)));
    // The difficulty screen shows on a first run only; the menu's button opens it again.
    const d = await scene(page, 'MainMenu');
    if (!(find(d, 'Canvas/DifficultyScreen/Panel') || {}).activeInHierarchy)
      await click(page, 'Canvas/TopBar/btnDificultad');
    await click(page, 'Canvas/DifficultyScreen/Panel/btnDificil');
    await nextFrames(page, 10);
    if ((find(await dump(page), 'Canvas/DifficultyScreen/Panel/OK') || {}).activeInHierarchy)
      await click(page, 'Canvas/DifficultyScreen/Panel/OK');
    await until(page, 'the first-run screen to close',
                (x) => !(find(x, 'Canvas/DifficultyScreen') || {}).activeInHierarchy);
    for (let n = 1; n <= 12; ++n) {
      const tile = `Canvas/Games/Game${n}`;
      await click(page, tile);
      const d = await until(page, `game ${n}`, (x) => x.scene !== 'MainMenu');
      const shown = await page.evaluate((name) => {
        const s = window.mindora.scenes.filter((e) => e.name === name).pop();
        return s ? Math.round(s.at - window.mindora.lastPointerUp) : null;
      }, d.scene);
      await nextFrames(page, 30);
      const drawsBefore = await page.evaluate(() => [window.glDraws, window.mindora.frameTimes.length]);
      const times = await frameTimes(page, 240);
      const drawsAfter = await page.evaluate(() => [window.glDraws, window.mindora.frameTimes.length]);
      const frames = drawsAfter[1] || 1;
      out.games[d.scene] = { firstFrameMs: shown, ...times,
                             glDraws: +((drawsAfter[0] - drawsBefore[0]) / frames).toFixed(1) };
      await backToMenu(page);
    }
  } finally {
    console.log(JSON.stringify(out));
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
