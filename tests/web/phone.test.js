'use strict';
// The web build in headless Chromium as a 390x844 phone with touch at devicePixelRatio 3:
// loading screen, menu, map, shop, a level whose taps remove groups, the result and a playback
// of the run just kept; a reload keeps
// the gold and the unlocked level; offline, the page still starts; a hidden page pauses a level.
// The first visit sends at most 1 MB, no task after the first draw blocks the
// page for more than 250 ms, and a still screen asks for no animation frames. Any page error or
// console error fails the run. Screenshots of each state go to OUT_DIR.
// Usage: node phone.test.js SITE_DIR OUT_DIR
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { site } = require('./wire');
const game = require('./game');

const [siteDir, outDir] = process.argv.slice(2);
const MAP = 'Canvas/';
const LEVEL = 'Canvas/';
const CARDS = 'Canvas/WorldMap/Scroll/Content/';
const MAX_KB = 1024;
const MAX_TASK_MS = 250;

// The pictures are on the canvas (the browser draws them for the game): a grid of samples over
// a screen of pictures meets many colours, where a screen of texts alone meets a handful.
async function picturesDrawn(page, what) {
  const colours = await page.evaluate(() => {
    const copy = document.createElement('canvas');
    copy.width = 16;
    copy.height = 32;
    const g = copy.getContext('2d');
    g.imageSmoothingEnabled = false;
    g.drawImage(canvas, 0, 0, copy.width, copy.height);
    const px = g.getImageData(0, 0, copy.width, copy.height).data, seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  });
  game.expect(colours >= 40, `${what} shows its pictures (${colours} colours in 512 samples)`);
}

// A still screen stops asking for animation frames (60 a second would be the browser's pace).
async function stillScreenRests(page) {
  await page.waitForTimeout(1500);
  const count = () => page.evaluate(() => window.__fcBench.frames.length);
  const before = await count();
  await page.waitForTimeout(2000);
  const frames = (await count()) - before;
  game.expect(frames <= 12, `a still map asked for ${frames} animation frames in 2 s`);
}

// An init script: the pictures the page holds, with their states, when the game starts (just
// before its main) and when it first draws.
function recordFirstPictures() {
  const held = () => Object.entries(window.fcPictures.images).map(([f, e]) => [f, e.state]);
  const seen = window.__fcFirstPictures = { atStart: null, atDraw: null };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (m && !m.onRuntimeInitialized) m.onRuntimeInitialized = () => { seen.atStart = held(); };
    },
  });
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      if (!seen.atDraw) seen.atDraw = held();
      return draw.apply(this, args);
    };
  }
}

// The loading screen's first frame draws at once: every picture it shows was read and ready
// before the game started.
async function firstFrameWaitedForNothing(page) {
  await page.waitForFunction(() => window.__fcFirstPictures.atDraw, null, { timeout: 60000 });
  const { atStart, atDraw } = await page.evaluate(() => window.__fcFirstPictures);
  const ready = (atStart || []).filter(([, state]) => state === 1).map(([f]) => f);
  game.expect(ready.length >= 3 && ready.length === atStart.length,
              `the first screen's pictures are ready before the game starts (${atStart})`);
  const late = atDraw.map(([f]) => f).filter((f) => !ready.includes(f));
  game.expect(!late.length, `the first frame needs no picture read after the start (${late})`);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await site(siteDir);
  const url = server.url;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  await context.addInitScript({ path: path.join(__dirname, 'instrument.js') });
  await context.addInitScript(recordFirstPictures);
  const page = await context.newPage();
  const problems = game.watch(page);
  const g = game.driver(page, outDir);
  try {
    await page.goto(url);
    await g.until('the loading screen', (d) => g.active(d, 'Loading') && d.frame > 0);
    await g.shot('1-loading');
    await firstFrameWaitedForNothing(page);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    // At most 2 device pixels a CSS pixel (web/page.js), the browser scaling them up.
    game.expect(size[0] === 390 * 2 && size[1] === 844 * 2, `canvas pixels ${size} are the phone's at 2x`);

    let d = await g.until('the menu', (d) => g.active(d, MAP + 'Menu/Play'));
    const gold = d.GameData.Gold;
    await g.shot('2-menu');
    // The map behind the menu is read by the browser before the tap that shows it.
    const mapRead = () => Object.keys(fcPictures.images).filter((f) => /world_map_\d/.test(f));
    const reading = await page.evaluate(mapRead);
    game.expect(reading.length === 5, `the map's 5 pictures are read while the menu shows (${reading})`);
    await page.waitForFunction((files) => files.every((f) => fcPictures.images[f].state === 1),
                               reading, { timeout: 60000 });
    // ...and drawn ahead while it shows, a strip a frame: the tap finds them made.
    const ahead = await page.waitForFunction((files) => files.every((f) => {
      const e = fcPictures.images[f];
      return e.stripsDone && e.strips > 1 && e.whole === 0;
    }), reading, { timeout: 60000 }).then(() => true, () => false);
    game.expect(ahead, 'the map\'s pictures are drawn ahead in strips while the menu shows');
    await g.tap(MAP + 'Menu/Play');
    await g.until('the map', (d) => g.active(d, CARDS + 'Level1'));
    const whole = await page.evaluate((files) => files.filter((f) => fcPictures.images[f].whole), reading);
    game.expect(!whole.length, `the map shows without drawing any of its pictures again (${whole})`);
    await g.shot('3-map');
    await stillScreenRests(page);
    await picturesDrawn(page, 'the still map');
    game.expect(await page.evaluate(() => Module.fcAudioContext.state) === 'running',
                'sound runs after the first touch');
    await g.tap(CARDS + 'Level1');
    await g.until('the shop', (d) => g.active(d, MAP + 'Shop/Panel/Play'));
    await g.shot('4-shop');
    await g.tap(MAP + 'Shop/Panel/Play');

    d = await g.until('the level', (d) => d.scene === 'MainGame' && g.active(d, LEVEL + 'help'));
    await g.tap(LEVEL + 'help');
    d = await g.until('the board', (d) => d.board && d.board.click && !g.active(d, LEVEL + 'help'));
    await g.shot('5-level');
    const kb = server.kilobytes();
    game.expect(kb <= MAX_KB, `the first visit sent ${kb.toFixed(0)} KB (at most ${MAX_KB}) by the first level`);
    // Real touches on groups until the level ends: the score rises with the first removals.
    const before = d.GameData.Score;
    d = await game.playToTheResult(g, async (taps) => {
      if (taps !== 4) return;
      const d = await g.until('the score risen', (d) => d.GameData.Score > before, 5000);
      await g.shot('6-level-scored');
      console.log(`score ${before} -> ${d.GameData.Score} after ${taps} taps`);
    });
    // The stars light one by one and "New best!" (a first win is one) comes after the last: the
    // picture is of the panel once it has said everything.
    await g.until('the stars revealed', (d) => g.active(d, LEVEL + 'PanelGameOver/NewBest'));
    await g.shot('7-result');
    const firstDraw = await page.evaluate(() => window.__fcBench.firstDraw);
    const inShot = ([t, d]) => g.shotSpans.some(([s, e]) => t < e && t + d > s);
    const tasks = (await page.evaluate(() => window.__fcBench.longTasks))
      .filter(([t]) => t >= firstDraw).filter((task) => !inShot(task)).map(([t, d]) => [t - firstDraw, d]);
    const over = tasks.filter(([, d]) => d > MAX_TASK_MS).map(([t, d]) => `${d.toFixed(0)} ms at +${t.toFixed(0)} ms`);
    game.expect(!over.length, `no task after the first draw over ${MAX_TASK_MS} ms ` +
                `(${tasks.length} over 50 ms; too long: ${over.join(', ') || 'none'})`);
    const after = { gold: d.GameData.Gold, store: d.store };

    // The kept best run plays back, marked as such, with its sound; back returns to the result,
    // and nothing of the playback is saved.
    await g.until('the watch button', (d) => g.active(d, LEVEL + 'PanelGameOver/Watch'));
    await g.tap(LEVEL + 'PanelGameOver/Watch');
    d = await g.until('the playback scoring', (d) => g.active(d, 'Marker/Badge') &&
                      d.GameData.Score > 0, 40000);
    await g.shot('7b-playback');
    game.expect(await page.evaluate(() => Module.fcAudioContext.state) === 'running',
                'sound runs in the playback');
    await page.keyboard.press('Escape');
    d = await g.until('the result after the playback', (d) => !g.active(d, 'Marker/Badge') &&
                      game.resultText(d), 10000);
    game.expect(JSON.stringify(d.store) === JSON.stringify(after.store), 'the playback saved nothing');

    await page.reload();
    d = await g.until('the menu after a reload', (d) => g.active(d, MAP + 'Menu/Play'));
    game.expect(d.GameData.Gold === after.gold, `gold ${d.GameData.Gold} kept (was ${after.gold}, ${gold} at first)`);
    for (const [key, value] of Object.entries(after.store))
      game.expect(d.store[key] === value, `saved ${key}=${value} kept (now ${d.store[key]})`);
    await g.tap(MAP + 'Menu/Play');
    await g.until('the map after a reload', (d) => g.active(d, CARDS + 'Level2'));
    await g.shot('8-map-after-reload');
    await g.tap(CARDS + 'Level2');
    d = await g.until('the shop of level 2, which is open', (d) => g.active(d, MAP + 'Shop/Panel/Play'));
    game.expect(d.GameData.Level === 2, 'level 2 is unlocked after the reload');
    await g.tap(MAP + 'Shop/Panel/Close');
    await g.until('the map', (d) => !g.active(d, MAP + 'Shop/Panel/Play'));

    await context.setOffline(true);
    await page.reload();
    await g.until('the menu offline', (d) => g.active(d, MAP + 'Menu/Play'));
    await g.shot('9-menu-offline');
    await context.setOffline(false);

    await g.tap(MAP + 'Menu/Play');
    await g.until('the map', (d) => g.active(d, CARDS + 'Level2'));
    await g.tap(CARDS + 'Level2');
    await g.until('the shop', (d) => g.active(d, MAP + 'Shop/Panel/Play'));
    await g.tap(MAP + 'Shop/Panel/Play');
    await g.until('the board of level 2', (d) => d.board && d.board.click);
    await g.setVisibility('hidden');
    await g.setVisibility('visible');
    d = await g.until('the pause panel', (d) => g.active(d, LEVEL + 'PanelPause'));
    game.expect(d.board.isPause, 'the board is paused');
    await g.shot('10-paused-after-hidden');
  } catch (e) {
    await g.shot('failure').catch(() => {});
    throw e;
  } finally {
    await browser.close();
    server.close();
  }
  if (problems.length) throw new Error('the page reported:\n' + problems.join('\n'));
  console.log(`web phone test passed; screenshots in ${path.resolve(outDir)}`);
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
