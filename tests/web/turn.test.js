'use strict';
// The page's shapes: a phone held sideways shows the "turn your phone" card over the game; a
// phone upright and a desktop's wide window show the game. Screenshots of each go to OUT_DIR.
// Usage: node turn.test.js SITE_DIR OUT_DIR
const fs = require('fs');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');
const game = require('./game');

const [siteDir, outDir] = process.argv.slice(2);
const shapes = [
  { name: 'phone-844x390', viewport: { width: 844, height: 390 }, phone: true, card: true },
  { name: 'phone-390x844', viewport: { width: 390, height: 844 }, phone: true, card: false },
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800 }, phone: false, card: false },
  { name: 'desktop-1920x1080', viewport: { width: 1920, height: 1080 }, phone: false, card: false },
];

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'],
  });
  try {
    for (const s of shapes) {
      const context = await browser.newContext({
        viewport: s.viewport, deviceScaleFactor: s.phone ? 3 : 1, hasTouch: s.phone, isMobile: s.phone,
      });
      const page = await context.newPage();
      const problems = game.watch(page);
      const g = game.driver(page, outDir);
      await page.goto(url);
      await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'), 30000);
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
      await g.shot('turn-' + s.name);
      game.expect(shown === s.card, `${s.name}: the turn card ${s.card ? 'shows' : 'stays away'}`);
      game.expect(problems.length === 0, `${s.name}: no page errors (${problems.join('; ')})`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
