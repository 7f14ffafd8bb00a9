'use strict';
// What the web benches share: the site behind a proxy that counts the bytes on the wire
// (tests/web/wire.js), a phone in headless Chromium with its CPU slowed, the page's own figures
// (tests/web/instrument.js), statistics.
// Headless Chromium composites in software: every frame that changes a WebGL canvas is read back
// whole (glReadPixels of all 1170x2532 pixels at dpr 3), which a phone's GPU compositor never
// does. COMPOSITOR=gpu composites on the GPU process's SwiftShader instead, as a phone would;
// DPR_AS=N draws the canvas at N device pixels per CSS pixel on a screen of another dpr (the
// page's own cap still applies); GL_ATTRS='{"alpha":false}' adds WebGL context attributes.
const path = require('path');
const web = path.join(__dirname, '../../tests/web');
const { chromium } = require(path.join(web, 'node_modules/playwright-core'));
const { site } = require(path.join(web, 'wire'));
const game = require(path.join(web, 'game'));

const GPU_COMPOSITOR = ['--ignore-gpu-blocklist', '--enable-gpu-compositing', '--use-angle=swiftshader'];

function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--enable-precise-memory-info',
           ...(process.env.COMPOSITOR === 'gpu' ? GPU_COMPOSITOR : [])],
  });
}

const drawnDpr = (dpr) =>
  `Object.defineProperty(window, 'devicePixelRatio', { get: () => ${Number(dpr)} });`;
// Under the page's own wrapper of getContext: these attributes go over the page's.
const glAttributes = (json) => `(() => {
  const extra = ${JSON.stringify(JSON.parse(json))};
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    return get.call(this, type, /^webgl/.test(type) ? { ...attributes, ...extra } : attributes);
  };
})();`;

// A fresh phone (no cache, no service worker), 390x844 CSS pixels at `dpr`, with the page
// instrumented and its CPU slowed `rate` times.
async function phone(browser, { dpr = 3, rate = 1 } = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  await context.addInitScript({ path: path.join(web, 'instrument.js') });
  if (process.env.DPR_AS) await context.addInitScript(drawnDpr(process.env.DPR_AS));
  if (process.env.GL_ATTRS) await context.addInitScript(glAttributes(process.env.GL_ATTRS));
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Performance.enable');
  page.__cdp = cdp;
  return { context, page, cdp, g: game.driver(page, '/tmp') };
}

// Seconds of main-thread work so far (Chromium's own count of its tasks).
async function busySeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// MiB of proportional set size (PSS) of the browser's whole process tree (every process this
// bench started): the canvas's buffers and the game's textures live in the GPU and renderer
// processes, not in the wasm memory.
function browserPssMiB() {
  const fs = require('fs');
  const children = (pid) => {
    try {
      return fs.readdirSync(`/proc/${pid}/task`).flatMap((t) =>
        fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8').split(' ').filter(Boolean));
    } catch (e) { return []; }
  };
  const pss = (pid) => {
    try {
      const m = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      return m ? Number(m[1]) : 0;
    } catch (e) { return 0; }
  };
  let kb = 0;
  for (let todo = children(process.pid); todo.length;) {
    const pid = todo.pop();
    kb += pss(pid);
    todo.push(...children(pid));
  }
  return kb / 1024;
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => sorted(xs)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
// "median (min-max)" of a few runs.
function spread(xs, digits = 0) {
  if (!xs.length) return 'none';
  const f = (x) => x.toFixed(digits);
  return `${f(median(xs))} (${f(Math.min(...xs))}-${f(Math.max(...xs))})`;
}

module.exports = { site, launch, phone, busySeconds, browserPssMiB, median, quantile, spread, game };
