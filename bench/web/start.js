'use strict';
// The phone page's start, as a player meets it: a first visit (no cache, no service worker) and
// a repeat visit (the same phone later), interleaved, RUNS rounds at each CPU slowdown. For each
// load: bytes on the wire and requests (through a counting proxy), the page's first paint (the
// browser's first contentful paint), the first canvas draw, the longest main-thread task after
// it, and how long the map takes to show after a tap on Play made the moment the menu shows
// (until the game's state says so, and from the finger's release to the end of the next frame
// that drew: the map's).
// Several sites (an old build beside a new one) take turns within each round.
// Usage: node bench/web/start.js SITE_DIR... (env RUNS=5 RATES=4,1 DPR=3 TAP_AFTER=0; tests/web's
// node_modules installed)
const { site, launch, phone, spread } = require('./lib');

const MENU_PLAY = 'Canvas/Menu/Play';
const MAP_CARD = 'Canvas/WorldMap/Scroll/Content/Level1';
const tapAfter = Number(process.env.TAP_AFTER || 0);  // ms after the menu shows

// One load of the page: its figures.
async function load(p, s, navigate) {
  s.reset();
  await navigate();
  const { g, page } = p;
  await g.until('the menu', (d) => g.active(d, MENU_PLAY), 60000);
  if (tapAfter) await page.waitForTimeout(tapAfter);
  const tapped = await page.evaluate(() => performance.now());
  await g.tap(MENU_PLAY);
  await g.until('the map', (d) => g.active(d, MAP_CARD), 60000);
  const shown = await page.evaluate(() => performance.now());
  const b = await page.evaluate(() => window.__fcBench);
  const after = b.longTasks.filter(([t]) => t >= b.firstDraw).map(([, d]) => d);
  // The frame that answers the release: the first that drew after it (the menu stands still).
  const released = b.releases.filter((t) => t >= tapped)[0];
  const answered = b.drawn.find((t) => t >= released);
  return {
    // A canvas the browser may not count as content: its first draw is a paint all the same.
    kb: s.kilobytes(), requests: s.wire.requests, firstPaint: Math.min(b.firstPaint ?? Infinity, b.firstDraw),
    firstDraw: b.firstDraw,
    longest: after.length ? Math.max(...after) : 0, over100: after.filter((d) => d > 100).length,
    tapToMap: shown - tapped, releaseToDrawn: answered - released,
  };
}

function report(label, rows) {
  const col = (k, digits) => spread(rows.map((r) => r[k]), digits);
  console.log(`${label}: bytes ${col('kb', 1)} KB in ${col('requests')} requests; first paint ` +
              `${col('firstPaint')} ms; first draw ${col('firstDraw')} ms; longest task after it ` +
              `${col('longest')} ms (${col('over100')} over 100 ms); tap on Play to map ` +
              `${col('tapToMap')} ms, its release to the next frame drawn ${col('releaseToDrawn')} ms`);
}

async function main() {
  const dirs = process.argv.slice(2);
  const runs = Number(process.env.RUNS || 5);
  const rates = (process.env.RATES || '4,1').split(',').map(Number);
  const dpr = Number(process.env.DPR || 3);
  const sites = await Promise.all(dirs.map((d) => site(d)));
  const browser = await launch();
  for (const rate of rates) {
    const cold = dirs.map(() => []), warm = dirs.map(() => []);
    for (let i = 0; i < runs; ++i) {
      for (const [k, s] of sites.entries()) {
        const p = await phone(browser, { dpr, rate });
        cold[k].push(await load(p, s, () => p.page.goto(s.url)));
        // The worker has the build once it controls the page and has filled its cache.
        await p.page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 60000 });
        await p.page.waitForTimeout(3000);
        warm[k].push(await load(p, s, () => p.page.reload()));
        await p.context.close();
      }
    }
    for (const [k, dir] of dirs.entries()) {
      report(`${dir}, ${rate}x CPU, dpr ${dpr}, first visit `, cold[k]);
      report(`${dir}, ${rate}x CPU, dpr ${dpr}, repeat visit`, warm[k]);
    }
  }
  await browser.close();
  for (const s of sites) s.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
