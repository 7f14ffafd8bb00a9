'use strict';
// The page when things go wrong, each in a fresh phone: a browser without IndexedDB plays
// without saving and says so once, in a note that can be closed; a download that fails says so
// over the page's loading backdrop, with a button that tries again; a level plays its music
// and effects through Web Audio, and hidden mid-play it pauses and falls silent.
// Usage: node failures.test.js SITE_DIR OUT_DIR
const fs = require('fs');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');
const game = require('./game');

const PLAY = 'Canvas/Menu/Play';
const CARDS = 'Canvas/WorldMap/Scroll/Content/';

async function phone(browser, url, outDir, prepare) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (prepare) await prepare(context, page);
  await page.goto(url);
  return { context, page, errors, g: game.driver(page, outDir) };
}

const shown = (page, id) => page.evaluate((id) => {
  const box = document.getElementById(id);
  return box.hidden ? null : box.querySelector('p').textContent;
}, id);

async function noIndexedDb(browser, url, outDir) {
  const p = await phone(browser, url, outDir, (context) => context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true });
  }));
  await p.g.until('the menu without IndexedDB', (d) => p.g.active(d, PLAY), 60000);
  const note = await shown(p.page, 'banner');
  game.expect(/not be kept/.test(note || ''), `without IndexedDB the page says so: "${note}"`);
  await p.g.tap(PLAY);
  await p.g.until('the map without IndexedDB', (d) => p.g.active(d, CARDS + 'Level1'));
  await p.g.shot('no-indexeddb');
  await p.page.click('#banner button');
  game.expect(await shown(p.page, 'banner') === null, 'the note closes');
  game.expect(!p.errors.length, `no page errors (${p.errors.join('; ')})`);
  await p.context.close();
}

// The page's own loading backdrop: the width of the picture it paints (0 when it does not
// decode) and whether the game's canvas is in sight.
const backdrop = () => new Promise((resolve) => {
  const canvas = getComputedStyle(document.getElementById('canvas')).visibility;
  const picture = /^url\("(data:image\/svg\+xml,.*)"\)/.exec(getComputedStyle(document.body).backgroundImage);
  const image = new Image();
  image.onload = () => resolve({ width: image.naturalWidth, canvas });
  image.onerror = () => resolve({ width: 0, canvas });
  image.src = picture ? picture[1] : '';
});

async function wasmFails(browser, url, outDir) {
  let refuse = true;
  const p = await phone(browser, url, outDir, (context) => context.route(/\.wasm$/, (route) =>
    refuse ? route.abort('connectionfailed') : route.continue()));
  await p.page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 30000 });
  const said = await shown(p.page, 'message');
  game.expect(/could not start/.test(said), `a failed download says so: "${said}"`);
  const before = await p.page.evaluate(backdrop);
  game.expect(before.width === 480 && before.canvas === 'hidden',
              `the page shows the loading backdrop, the canvas hidden (${JSON.stringify(before)})`);
  await p.g.shot('wasm-failed');
  refuse = false;
  await p.page.click('#message button');
  await p.g.until('the menu after trying again', (d) => p.g.active(d, PLAY), 60000);
  game.expect(await shown(p.page, 'message') === null, 'trying again starts the game');
  const after = await p.page.evaluate(backdrop);
  game.expect(after.width === 0 && after.canvas === 'visible',
              `the game's drawing replaces the backdrop (${JSON.stringify(after)})`);
  await p.context.close();
}

// Every clip the page starts playing: its length in seconds and whether it loops.
function recordStarts(context) {
  return context.addInitScript(() => {
    window.__fcStarts = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.__fcStarts.push({ seconds: this.buffer.duration, loop: this.loop });
      return start.apply(this, args);
    };
  });
}

// The clips started from the `from`th on, once `ok` holds of them (or after `ms`).
async function startsSoon(page, from, ok, ms) {
  for (const until = Date.now() + ms; ;) {
    const started = (await page.evaluate(() => window.__fcStarts)).slice(from);
    if (ok(started) || Date.now() > until) return started;
    await page.waitForTimeout(100);
  }
}

async function hiddenLevel(browser, url, outDir) {
  const p = await phone(browser, url, outDir, recordStarts);
  const { g, page } = p;
  await g.until('the menu', (d) => g.active(d, PLAY), 60000);
  let inLevel = 0;
  await game.startLevel1(g, async () => {
    inLevel = (await page.evaluate(() => window.__fcStarts)).length;
  });
  const sound = () => page.evaluate(() => Module.fcAudioContext.state);
  game.expect(await sound() === 'running', 'the level plays its sound');
  const music = (started) => started.some((s) => s.loop && s.seconds > 5);
  game.expect(music(await startsSoon(page, inLevel, music, 30000)), 'the level\'s music loops');
  const before = (await page.evaluate(() => window.__fcStarts)).length;
  for (let tries = 0; tries < 5; ++tries) {  // a tap while the board settles is lost
    let d = await g.until('a group on the board',
                          (d) => d.board && d.board.click && game.groupCell(d.board.grid));
    const grid = JSON.stringify(d.board.grid);
    const cell = game.groupCell(d.board.grid);
    await g.tapCell(cell[0], cell[1]);
    d = await g.until('the group removed', (n) => JSON.stringify(n.board.grid) !== grid, 3000)
      .catch(() => d);
    if (JSON.stringify(d.board.grid) !== grid) break;
  }
  const effect = (started) => started.some((s) => !s.loop && s.seconds < 2);
  game.expect(effect(await startsSoon(page, before, effect, 3000)), 'a tap plays its effect');
  await g.setVisibility('hidden');
  const hiddenAt = (await page.evaluate(() => window.__fcStarts)).length;
  await page.waitForTimeout(200);
  game.expect(await sound() === 'suspended', 'a hidden level is silent within 0.2 s');
  const clock = (await g.dump()).board.timeplay;
  await page.waitForTimeout(1500);
  game.expect((await page.evaluate(() => window.__fcStarts)).length === hiddenAt,
              'nothing starts playing while hidden');
  await g.setVisibility('visible');
  const d = await g.until('the pause panel', (d) => g.active(d, 'Canvas/PanelPause'));
  game.expect(d.board.isPause && d.board.timeplay === clock, 'the level paused, its clock stopped');
  // resume() settles asynchronously: a busy machine takes a moment.
  const resumed = await page.waitForFunction(() => Module.fcAudioContext.state === 'running', null,
                                             { timeout: 500 }).then(() => true, () => false);
  game.expect(resumed, 'shown again, it plays its sound within 0.5 s');
  await p.context.close();
}

async function main() {
  const [siteDir, outDir] = process.argv.slice(2);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  try {
    for (const check of [noIndexedDb, wasmFails, hiddenLevel]) await check(browser, url, outDir);
  } finally {
    await browser.close();
    server.close();
  }
  console.log('web failure tests passed');
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
