'use strict';
// The web build's start and frame rate in headless Chromium as a 390x844 phone: the time from
// navigation to the end of the first animation frame that drew the game (median, min-max of
// RUNS fresh loads), then the engine's frames per second in a level, moving and at rest.
// Usage: node bench/web/start.js SITE_DIR [RUNS]   (tests/web's node_modules must be installed)
const path = require('path');
const web = path.join(__dirname, '../../tests/web');
const { chromium } = require(path.join(web, 'node_modules/playwright-core'));
const { serve } = require(path.join(web, 'serve'));
const game = require(path.join(web, 'game'));

// Notes the end of the first animation frame after the game started.
function firstFrameProbe() {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.__fcFirstFrame === undefined && window.Module && Module.calledRun)
      window.__fcFirstFrame = performance.now();
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function main() {
  const [siteDir, runs = '5'] = process.argv.slice(2);
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.DPR || 3), hasTouch: true, isMobile: true };
  const starts = [];
  for (let i = 0; i < Number(runs); ++i) {
    const context = await browser.newContext(phone);  // fresh: no service worker, no cache
    await context.addInitScript(firstFrameProbe);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__fcFirstFrame !== undefined, null, { timeout: 30000 });
    starts.push(await page.evaluate(() => window.__fcFirstFrame));
    await context.close();
  }
  console.log(`first frame after navigation: median ${median(starts).toFixed(0)} ms ` +
              `(min ${Math.min(...starts).toFixed(0)}, max ${Math.max(...starts).toFixed(0)}, ${runs} loads)`);

  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const g = game.driver(page, '/tmp');
  await page.goto(url);
  await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'));
  await g.tap('Canvas/Menu/Play');
  await g.until('the map', (d) => g.active(d, 'Canvas/WorldMap/Scroll/Content/Level1'));
  await g.tap('Canvas/WorldMap/Scroll/Content/Level1');
  await g.until('the shop', (d) => g.active(d, 'Canvas/Shop/Panel/Play'));
  await g.tap('Canvas/Shop/Panel/Play');
  await g.until('the level', (d) => d.scene === 'MainGame' && g.active(d, 'Canvas/help'));
  await g.tap('Canvas/help');
  let d = await g.until('the board', (d) => d.board && d.board.click);
  // Frames while the board moves (the half second after a removal), and while it rests (the
  // engine then steps ten times a second, waking on input).
  const moving = [], resting = [];
  for (let i = 0; i < 5; ++i) {
    d = await g.until('a group to tap', (d) => d.board && d.board.click && game.groupCell(d.board.grid));
    const cell = game.groupCell(d.board.grid);
    await g.tapCell(cell[0], cell[1]);
    const [f0, t0] = [(await g.dump()).frame, Date.now()];
    await page.waitForTimeout(500);
    const [f1, t1] = [(await g.dump()).frame, Date.now()];
    moving.push((f1 - f0) / ((t1 - t0) / 1000));
    await page.waitForTimeout(1500);
    const [f2, t2] = [(await g.dump()).frame, Date.now()];
    await page.waitForTimeout(1000);
    d = await g.dump();
    resting.push((d.frame - f2) / ((Date.now() - t2) / 1000));
  }
  const show = (xs) => `median ${median(xs).toFixed(1)} (min ${Math.min(...xs).toFixed(1)}, ` +
                       `max ${Math.max(...xs).toFixed(1)}, ${xs.length} spans)`;
  console.log(`engine frames per second in a level, board moving: ${show(moving)}`);
  console.log(`engine frames per second in a level, board at rest: ${show(resting)}`);
  await browser.close();
  server.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
