'use strict';
// The phone page in play: a still menu's share of the main thread, then levels played by real
// touches for MINUTES: animation frames per second and the game's own work per frame (p50, p90,
// p99, and how many frames took over 8 ms) while the board moves, the wasm memory after the
// first minute and at the end, and the browser's memory (PSS of its processes) at the end. Several sites (an old build beside a new one) take turns within
// each of RUNS rounds; the summary is the median (min-max) of the rounds.
// Usage: node bench/web/play.js SITE_DIR...   (env RATE=4 DPR=3 MINUTES=2 RUNS=1; test builds)
const { site, launch, phone, busySeconds, browserPssMiB, quantile, spread } = require('./lib');
const { MENU_PLAY, toLevel, playLevel, replay } = require('./level');

const memoryMiB = (page) => page.evaluate(() => wasmMemory.buffer.byteLength / 1048576);
const SLOW_MS = 8;

// The share of the main thread a still screen takes over `ms`.
async function stillShare(p, ms) {
  const [busy0, t0] = [await busySeconds(p.cdp), Date.now()];
  await p.page.waitForTimeout(ms);
  return (await busySeconds(p.cdp) - busy0) / ((Date.now() - t0) / 1000);
}

// One phone from its menu through MINUTES of play: its figures.
async function once(browser, s, { rate, dpr, minutes }) {
  const p = await phone(browser, { dpr, rate });
  const { g, page } = p;
  await page.goto(s.url);
  await g.until('the menu', (d) => g.active(d, MENU_PLAY), 60000);
  await page.waitForTimeout(3000);
  const share = await stillShare(p, 10000);
  await toLevel(g);
  const start = Date.now(), frames = [];
  let firstMinute = null;
  for (;;) {
    await playLevel(p, frames);
    if (firstMinute === null && Date.now() - start > 60000) firstMinute = await memoryMiB(page);
    if (Date.now() - start > minutes * 60000) break;
    await replay(g);
  }
  const work = frames.map(([, w]) => w);
  const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]).filter((gap) => gap < 1000);
  const canvas = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
  const end = await memoryMiB(page), pss = browserPssMiB();
  await p.context.close();
  return {
    canvas, share: share * 100, fps: 1000 / quantile(gaps, 0.5), p50: quantile(work, 0.5),
    p90: quantile(work, 0.9), p99: quantile(work, 0.99), frames: work.length,
    slow: work.filter((w) => w > SLOW_MS).length, firstMinute: firstMinute || 0, end, pss,
  };
}

function report(label, xs) {
  const col = (k, digits = 1) => spread(xs.map((x) => x[k]), digits);
  console.log(`${label}: canvas ${xs[0].canvas}; still menu ${col('share', 2)} % of the main ` +
              `thread; board moving ${col('fps')} fps (median frame gap); frame work p50 ` +
              `${col('p50')} p90 ${col('p90')} p99 ${col('p99')} ms; frames over ${SLOW_MS} ms ` +
              `${col('slow', 0)} of ${col('frames', 0)}; wasm memory ${col('firstMinute', 0)} MiB ` +
              `after a minute, ${col('end', 0)} MiB at the end; browser PSS ${col('pss', 0)} MiB`);
}

async function main() {
  const dirs = process.argv.slice(2);
  const how = { rate: Number(process.env.RATE || 4), dpr: Number(process.env.DPR || 3),
                minutes: Number(process.env.MINUTES || 2) };
  const runs = Number(process.env.RUNS || 1);
  const sites = await Promise.all(dirs.map((d) => site(d)));
  const browser = await launch();
  const results = dirs.map(() => []);
  for (let r = 0; r < runs; ++r) {
    for (const [k, s] of sites.entries()) {
      results[k].push(await once(browser, s, how));
      report(`round ${r + 1} ${dirs[k]}`, results[k].slice(-1));
    }
  }
  const label = `${how.rate}x CPU, dpr ${how.dpr}, ${how.minutes} min, ${runs} rounds`;
  for (const [k, dir] of dirs.entries()) report(`${dir} (${label})`, results[k]);
  await browser.close();
  sites.forEach((s) => s.close());
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
