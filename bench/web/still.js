'use strict';
// A still screen's cost: the share of the main thread a still menu takes while its music plays
// (after a touch on an empty spot, so the browser lets sound start), and the longest task after
// the first draw. Several sites (an old build beside a new one) take turns within each round.
// Usage: node bench/web/still.js SITE_DIR... (env RUNS=5 RATE=4 DPR=3; test builds)
const { site, launch, phone, busySeconds, spread } = require('./lib');

const MENU_PLAY = 'Canvas/Menu/Play';

// The page's audio context, whichever way the build makes its sound.
const soundState = (page) => page.evaluate(() => {
  const ctx = Module.fcAudioContext || (Module.SDL2 && Module.SDL2.audioContext);
  return ctx ? ctx.state : 'none';
});

async function once(browser, s, rate, dpr) {
  const p = await phone(browser, { dpr, rate });
  const { g, page } = p;
  await page.goto(s.url);
  await g.until('the menu', (d) => g.active(d, MENU_PLAY), 90000);
  await g.touchAt('4 4');
  await page.waitForTimeout(4000);
  const [busy0, t0] = [await busySeconds(p.cdp), Date.now()];
  await page.waitForTimeout(10000);
  const share = (await busySeconds(p.cdp) - busy0) / ((Date.now() - t0) / 1000);
  const sound = await soundState(page);
  const b = await page.evaluate(() => window.__fcBench);
  const after = b.longTasks.filter(([t]) => t >= b.firstDraw).map(([, d]) => d);
  await p.context.close();
  return { share: share * 100, sound, longest: after.length ? Math.max(...after) : 0 };
}

async function main() {
  const dirs = process.argv.slice(2);
  const runs = Number(process.env.RUNS || 5), rate = Number(process.env.RATE || 4);
  const dpr = Number(process.env.DPR || 3);
  const sites = await Promise.all(dirs.map((d) => site(d)));
  const browser = await launch();
  const results = dirs.map(() => []);
  for (let r = 0; r < runs; ++r) {
    for (let i = 0; i < sites.length; ++i) {
      results[i].push(await once(browser, sites[i], rate, dpr));
      const x = results[i][r];
      console.log(`round ${r + 1} ${dirs[i]}: still menu ${x.share.toFixed(2)} %, sound ` +
                  `${x.sound}, longest task after first draw ${x.longest.toFixed(0)} ms`);
    }
  }
  for (let i = 0; i < sites.length; ++i) {
    const xs = results[i];
    console.log(`${dirs[i]} (${rate}x, dpr ${dpr}, ${runs} runs): still menu ` +
                `${spread(xs.map((x) => x.share), 2)} % of the main thread; longest task after ` +
                `the first draw ${spread(xs.map((x) => x.longest))} ms`);
  }
  await browser.close();
  sites.forEach((s) => s.close());
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
