'use strict';
// Where a level's frames go on the phone page, every process and thread of the browser: a
// Chromium trace over SPAN seconds of play by real touches, then per thread its busy share and the
// events that take the most time (inclusive). The game's own work is the renderer's main
// thread; a big canvas also costs the compositor and the GPU process.
// Usage: node bench/web/trace.js SITE_DIR   (env RATE=4 DPR=3 SPAN=20 seconds; a test build)
const { site, launch, phone, quantile } = require('./lib');
const { MENU_PLAY, toLevel, playLevel } = require('./level');

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel',
                    'blink', 'cc', 'gpu', 'viz', 'benchmark', 'v8.execute'];

// Milliseconds covered by a thread's events (nested ones counted once).
function covered(events) {
  let busy = 0, end = -Infinity;
  for (const e of [...events].sort((a, b) => a.ts - b.ts)) {
    const from = Math.max(e.ts, end), to = e.ts + e.dur;
    if (to > from) busy += to - from;
    end = Math.max(end, to);
  }
  return busy / 1000;
}

function summary(trace, seconds) {
  const names = new Map(), procs = new Map(), byThread = new Map();
  for (const e of trace.traceEvents) {
    if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
    if (e.ph === 'M' && e.name === 'process_name') procs.set(e.pid, e.args.name);
    if (e.ph !== 'X' || !e.dur) continue;
    const key = `${e.pid}:${e.tid}`;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push(e);
  }
  const threads = [...byThread].map(([key, events]) => ({ key, events, busy: covered(events) }))
    .sort((a, b) => b.busy - a.busy).slice(0, 8);
  for (const { key, events, busy } of threads) {
    const label = `${procs.get(Number(key.split(':')[0])) || '?'}/${names.get(key) || key}`;
    console.log(`${label}: busy ${(busy / seconds / 10).toFixed(1)} % (${busy.toFixed(0)} ms)`);
    const incl = new Map();
    for (const e of events) incl.set(e.name, (incl.get(e.name) || 0) + e.dur / 1000);
    for (const [name, ms] of [...incl].sort((a, b) => b[1] - a[1]).slice(0, 8))
      console.log(`  ${ms.toFixed(0).padStart(7)} ms  ${name}`);
  }
}

async function main() {
  const s = await site(process.argv[2]);
  const seconds = Number(process.env.SPAN || 20);
  const browser = await launch();
  const p = await phone(browser, { dpr: Number(process.env.DPR || 3), rate: Number(process.env.RATE || 4) });
  await p.page.goto(s.url);
  await p.g.until('the menu', (d) => p.g.active(d, MENU_PLAY), 60000);
  await toLevel(p.g);
  await p.page.waitForTimeout(2000);
  await browser.startTracing(p.page, { categories: CATEGORIES });
  const start = Date.now(), frames = [];
  await playLevel(p, frames, () => Date.now() - start < seconds * 1000);
  const took = (Date.now() - start) / 1000;
  const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]).filter((gap) => gap < 1000);
  console.log(`${(1000 / quantile(gaps, 0.5)).toFixed(1)} fps (median frame gap) over ${took.toFixed(0)} s`);
  summary(JSON.parse(await browser.stopTracing()), took);
  await browser.close();
  s.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
