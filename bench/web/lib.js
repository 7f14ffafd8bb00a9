'use strict';
// What the web benches share: the site behind a proxy that counts the bytes on the wire, a phone
// in headless Chromium with its CPU slowed, the page's own figures (instrument.js), statistics.
const net = require('net');
const path = require('path');
const web = path.join(__dirname, '../../tests/web');
const { chromium } = require(path.join(web, 'node_modules/playwright-core'));
const { serve } = require(path.join(web, 'serve'));
const game = require(path.join(web, 'game'));

// The site's server, and a TCP proxy in front of it: every byte both ways is counted, headers
// and all, as a phone's radio would carry it.
async function site(dir) {
  const server = await serve(dir);
  const wire = { down: 0, up: 0, requests: 0 };
  server.on('request', () => ++wire.requests);
  const proxy = net.createServer((client) => {
    const upstream = net.connect(server.address().port, '127.0.0.1');
    client.on('data', (d) => { wire.up += d.length; });
    upstream.on('data', (d) => { wire.down += d.length; });
    client.pipe(upstream).pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end);
    upstream.on('error', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    wire,
    reset() { Object.assign(wire, { down: 0, up: 0, requests: 0 }); },
    close() { proxy.close(); server.close(); },
  };
}

function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--enable-precise-memory-info'],
  });
}

// A fresh phone (no cache, no service worker), 390x844 CSS pixels at `dpr`, with the page
// instrumented and its CPU slowed `rate` times.
async function phone(browser, { dpr = 3, rate = 1 } = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  await context.addInitScript({ path: path.join(__dirname, 'instrument.js') });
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

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => sorted(xs)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
// "median (min-max)" of a few runs.
function spread(xs, digits = 0) {
  if (!xs.length) return 'none';
  const f = (x) => x.toFixed(digits);
  return `${f(median(xs))} (${f(Math.min(...xs))}-${f(Math.max(...xs))})`;
}

module.exports = { site, launch, phone, busySeconds, median, quantile, spread, game };
