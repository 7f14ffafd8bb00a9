'use strict';
// The web build's start and frame rate in headless Chromium as a 390x844 phone: the time from
// navigation to the end of the first animation frame that drew the game (median, min-max of
// RUNS fresh loads), then the engine's frames per second while a level plays.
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
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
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
  const rates = [];
  for (let i = 0; i < 5; ++i) {
    const [f0, t0] = [d.frame, Date.now()];
    // A removal each second keeps the board moving, as a player does.
    for (let s = 0; s < 2; ++s) {
      const cell = d.board && game.groupCell(d.board.grid);
      if (cell) await g.tapCell(cell[0], cell[1]);
      await page.waitForTimeout(1000);
      d = await g.dump();
    }
    rates.push((d.frame - f0) / ((Date.now() - t0) / 1000));
  }
  console.log(`engine frames per second in a level: median ${median(rates).toFixed(1)} ` +
              `(min ${Math.min(...rates).toFixed(1)}, max ${Math.max(...rates).toFixed(1)}, 5 spans of 2 s)`);
  await browser.close();
  server.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
