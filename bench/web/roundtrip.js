'use strict';
// One sign-in and one run sent, as a new player's first tap on the star does it: the page's
// client (the game's fetch; the sign-in's answer taken on a frame, then the run goes) beside
// Node's own fetch making the same two requests back to back, with no game around it. Each side
// has a fresh server on loopback and sends the same won run of level 1, so both servers play it
// again; the ratio is what the page's client adds. RUNS rounds, sides interleaved.
// Usage: node bench/web/roundtrip.js SERVER GAME SITE_DIR (a test build's site; env RUNS=7)
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, phone, spread } = require('./lib');
const { startServer } = require('../../tests/web/board');

const [serverBinary, gameBinary, siteDir] = process.argv.slice(2);
const root = path.join(__dirname, '../..');

// Level 1 as the map defines it, the only kind of level the server takes.
function level1() {
  const map = fs.readFileSync(path.join(root, 'content/scenes/Map.json'), 'utf8');
  const at = map.indexOf('{"Level": 1,');
  const def = JSON.parse(map.slice(at, map.indexOf('}', at) + 1));
  delete def.at;
  return JSON.stringify(def);
}

// A won run of level 1, played headless by the expert bot.
function wonRun(dir, seed) {
  const out = path.join(dir, `run-${seed}.fcr`);
  execFileSync(gameBinary, ['--headless', '--data-dir', path.join(dir, `data-${seed}`), '--seed',
                            String(seed), '--scene', 'MainGame', '--bot', 'expert', '--level-def',
                            level1(), '--replay-out', out], { stdio: 'ignore' });
  return fs.readFileSync(out);
}

async function fromNode(url, run) {
  const start = performance.now();
  const signIn = await fetch(url + 'v1/players', { method: 'POST', body: '{}',
                                                   headers: { 'Content-Type': 'application/json' } });
  const { token } = await signIn.json();
  const sent = await fetch(url + 'v1/runs', { method: 'POST', body: run, headers: {
    'Content-Type': 'application/octet-stream', Authorization: 'Bearer ' + token } });
  const body = await sent.json();
  if (sent.status !== 201) throw new Error('Node: the run was answered ' + JSON.stringify(body));
  return performance.now() - start;
}

// From the sign-in's request to the run's answer, and the part of it between the sign-in's answer
// and the run's request (the game taking the answer on a frame), timed in the page around fetch.
async function fromPage(browser, url, run) {
  const p = await phone(browser, { dpr: 2 });
  const { g, page } = p;
  await page.goto(url);
  await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'), 60000);
  // The run as the game keeps a won level's best; fetch's calls and answers timed.
  await page.evaluate((bytes) => {
    FS.mkdirTree('/data/replays');
    FS.writeFile('/data/replays/level-1.fcr', new Uint8Array(bytes));
    const times = window.__fcFetches = [];
    const fetch = window.fetch;
    window.fetch = (url, init) => {
      const t = { url, asked: performance.now() };
      times.push(t);
      return fetch(url, init).then((r) => {
        const read = r.arrayBuffer.bind(r);
        r.arrayBuffer = () => read().then((b) => { t.answered = performance.now(); return b; });
        return r;
      });
    };
  }, [...run]);
  const answered = page.waitForResponse((r) => r.url().endsWith('/v1/runs'), { timeout: 60000 });
  await g.tap('Canvas/Menu/Leaderboard');
  const status = (await answered).status();
  if (status !== 201) throw new Error('page: the run was answered ' + status);
  await page.waitForFunction(() => window.__fcFetches.filter((t) => t.answered).length >= 2);
  const [signIn, sent] = await page.evaluate(() => window.__fcFetches);
  await p.context.close();
  return [sent.answered - signIn.asked, sent.asked - signIn.answered];
}

async function main() {
  const runs = Number(process.env.RUNS || 7);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fc-roundtrip-'));
  const browser = await launch();
  const page = [], gap = [], node = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const run = wonRun(dir, 3 + i);
      for (const side of i % 2 ? ['node', 'page'] : ['page', 'node']) {
        const server = await startServer(serverBinary, fs.mkdtempSync(path.join(dir, side)), siteDir);
        try {
          if (side === 'page') {
            const [total, between] = await fromPage(browser, server.url, run);
            page.push(total);
            gap.push(between);
          }
          else node.push(await fromNode(server.url, run));
        } finally {
          server.stop();
        }
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const ratios = page.map((t, i) => t / node[i]);
  console.log(`sign-in + run sent, loopback, ${runs} rounds: page ${spread(page, 1)} ms, ` +
              `Node fetch ${spread(node, 1)} ms, page/Node ${spread(ratios, 2)}; in the page, from the ` +
              `sign-in's answer to the run's request ${spread(gap, 1)} ms`);
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
