'use strict';
// The phone page in play: a still menu's share of the main thread, then levels played by real
// touches for MINUTES: animation frames per second and the game's own work per frame (p50, p90,
// p99) while the board moves, and the wasm memory after the first minute and at the end.
// Usage: node bench/web/play.js SITE_DIR   (env RATE=4 DPR=3 MINUTES=2; a test build)
const { site, launch, phone, busySeconds, quantile } = require('./lib');
const { MENU_PLAY, toLevel, playLevel, replay } = require('./level');

const memoryMiB = (page) => page.evaluate(() => wasmMemory.buffer.byteLength / 1048576);

// The share of the main thread a still screen takes over `ms`.
async function stillShare(p, ms) {
  const [busy0, t0] = [await busySeconds(p.cdp), Date.now()];
  await p.page.waitForTimeout(ms);
  return (await busySeconds(p.cdp) - busy0) / ((Date.now() - t0) / 1000);
}

async function main() {
  const [dir] = process.argv.slice(2);
  const rate = Number(process.env.RATE || 4), dpr = Number(process.env.DPR || 3);
  const minutes = Number(process.env.MINUTES || 2);
  const s = await site(dir);
  const browser = await launch();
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
  const fps = 1000 / quantile(gaps, 0.5);
  const q = (x) => quantile(work, x).toFixed(1);
  console.log(`${rate}x CPU, dpr ${dpr}: still menu ${(share * 100).toFixed(2)} % of the main thread`);
  console.log(`board moving: ${fps.toFixed(1)} fps (median frame gap), frame work p50 ${q(0.5)} ` +
              `p90 ${q(0.9)} p99 ${q(0.99)} ms over ${work.length} frames`);
  console.log(`wasm memory: ${firstMinute === null ? '-' : firstMinute.toFixed(0)} MiB after a ` +
              `minute, ${(await memoryMiB(page)).toFixed(0)} MiB after ${minutes} minutes`);
  await browser.close();
  s.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
