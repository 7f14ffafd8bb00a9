'use strict';
// Where the phone page spends the main thread: a CPU profile from navigation to the map (a tap on
// Play as soon as the menu shows), or with LEVEL=1 over SPAN seconds of a level played by touches;
// the longest tasks after the first draw, and the functions that take the most time, inclusive
// and self. Build with FC_WEB_PROFILE=1 (scripts/web.sh) for the functions' names.
// WITHIN=REGEX also gives the time spent inside functions whose names match, in all and in
// its five longest unbroken runs; SLOW=MS lists each run over MS (a frame's work, with
// WITHIN=animationFrame) with what took its time.
// Usage: node bench/web/profile.js SITE_DIR   (env RATE=4 DPR=3 LEVEL=0 SPAN=20 WITHIN=REGEX SLOW=MS;
// a test build)
const { site, launch, phone } = require('./lib');
const { MENU_PLAY, toLevel, playLevel } = require('./level');

function summary(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), incl = new Map();
  profile.samples.forEach((id, i) => {
    const ms = profile.timeDeltas[i] / 1000;
    const name = (n) => byId.get(n).callFrame.functionName || '(anonymous)';
    self.set(name(id), (self.get(name(id)) || 0) + ms);
    for (const seen = new Set(); id !== undefined; id = parent.get(id)) {
      if (seen.has(name(id))) continue;
      seen.add(name(id));
      incl.set(name(id), (incl.get(name(id)) || 0) + ms);
    }
  });
  const top = (m, n) => [...m].sort((a, b) => b[1] - a[1]).slice(0, n)
    .map(([k, v]) => `${v.toFixed(0).padStart(7)} ms  ${k.slice(0, 120)}`).join('\n');
  return `--- inclusive\n${top(incl, 40)}\n--- self\n${top(self, 25)}`;
}

// Time inside functions matching `pattern`: in all, and the longest unbroken runs of samples
// inside them (one call each, as a call that spans a task ends with it). With `slowMs`, each run
// longer than that with the functions under the matching one that took most of it.
function within(profile, pattern, slowMs) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (id) => byId.get(id).callFrame.functionName || '(anonymous)';
  // The names from the sample's function up to the matching one, or null outside it.
  const under = (id) => {
    const names = [];
    for (; id !== undefined; id = parent.get(id)) {
      if (pattern.test(name(id))) return names;
      names.push(name(id));
    }
    return null;
  };
  const runs = [];
  let run = null, total = 0;
  profile.samples.forEach((id, i) => {
    const ms = profile.timeDeltas[i] / 1000, names = under(id);
    if (!names) {
      if (run) runs.push(run);
      run = null;
      return;
    }
    run = run || { ms: 0, incl: new Map() };
    run.ms += ms;
    for (const n of new Set(names)) run.incl.set(n, (run.incl.get(n) || 0) + ms);
    total += ms;
  });
  if (run) runs.push(run);
  runs.sort((a, b) => b.ms - a.ms);
  const lines = [`--- within ${pattern}: ${total.toFixed(0)} ms in all, ${runs.length} runs, ` +
                 `longest ${runs.slice(0, 5).map((r) => r.ms.toFixed(0)).join(' ')} ms`];
  const slow = runs.filter((r) => slowMs && r.ms > slowMs), all = new Map();
  for (const r of slow) for (const [k, v] of r.incl) all.set(k, (all.get(k) || 0) + v);
  if (slow.length) {
    const ms = slow.reduce((sum, r) => sum + r.ms, 0);
    lines.push(`${slow.length} runs over ${slowMs} ms, ${ms.toFixed(0)} ms in all; in them:`);
    for (const [k, v] of [...all].sort((a, b) => b[1] - a[1]).slice(0, 30))
      lines.push(`  ${v.toFixed(0).padStart(6)} ms  ${k.slice(0, 110)}`);
  }
  for (const r of slow) {
    // The calls every sample of the run sits in (the frame's own chain) say nothing.
    const top = [...r.incl].filter(([, v]) => v < 0.9 * r.ms).sort((a, b) => b[1] - a[1])
      .slice(0, 6).map(([k, v]) => `${v.toFixed(1)} ${k.slice(0, 60)}`);
    lines.push(`${r.ms.toFixed(1)} ms: ${top.join(' | ')}`);
  }
  return lines.join('\n');
}

async function main() {
  const s = await site(process.argv[2]);
  const browser = await launch();
  const p = await phone(browser, { dpr: Number(process.env.DPR || 3), rate: Number(process.env.RATE || 4) });
  await p.cdp.send('Profiler.enable');
  await p.cdp.send('Profiler.setSamplingInterval', { interval: 500 });
  const level = process.env.LEVEL === '1';
  if (!level) await p.cdp.send('Profiler.start');
  await p.page.goto(s.url);
  await p.g.until('the menu', (d) => p.g.active(d, MENU_PLAY), 60000);
  if (level) {
    await toLevel(p.g);
    await p.cdp.send('Profiler.start');
    const start = Date.now(), span = Number(process.env.SPAN || 20) * 1000;
    await playLevel(p, [], () => Date.now() - start < span);
  } else {
    await p.g.tap(MENU_PLAY);
    await p.g.until('the map', (d) => p.g.active(d, 'Canvas/WorldMap/Scroll/Content/Level1'), 60000);
  }
  const { profile } = await p.cdp.send('Profiler.stop');
  const b = await p.page.evaluate(() => window.__fcBench);
  console.log(`first draw ${b.firstDraw.toFixed(0)} ms; long tasks (start, ms): ` +
              b.longTasks.map(([t, d]) => `${t.toFixed(0)}:${d.toFixed(0)}`).join(' '));
  console.log(summary(profile));
  if (process.env.WITHIN)
    console.log(within(profile, new RegExp(process.env.WITHIN), Number(process.env.SLOW || 0)));
  await browser.close();
  s.close();
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
