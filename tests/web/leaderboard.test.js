'use strict';
// The leaderboard on the phone page, served by the real fruitcascade-server (SQLite in a temporary
// folder): a fresh page signs in from the star, wins level 1, and after a reload (the kept run
// and the player survive it) its run is verified and its own row is highlighted on both boards
// with the verified score. The token never appears in an address or on the console and no name
// reaches the page's markup. With the server answering 503, or no network at all, the panel says
// "offline" and lists the bests kept on the device; back online, the run is not sent again.
// Usage: node leaderboard.test.js SERVER_BINARY SITE_DIR OUT_DIR
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const game = require('./game');
const { startServer } = require('./board');

const [serverBinary, siteDir, outDir] = process.argv.slice(2);
const STAR = 'Canvas/Menu/Leaderboard';
const PANEL = 'Canvas/Leaderboard/Panel/';
const ROWS = PANEL + 'Scroll/Content/';
const OFFLINE = 'Offline: your bests on this device';

const text = (d, p) => (d.objects.find((o) => o.path === p) || {}).text;

// The rows the panel shows, as the player reads them.
function rows(d) {
  const list = [];
  for (let i = 1; text(d, `${ROWS}Row${i}/Name`) !== undefined; ++i)
    list.push({ index: i, rank: text(d, `${ROWS}Row${i}/Rank`), name: text(d, `${ROWS}Row${i}/Name`),
                score: text(d, `${ROWS}Row${i}/Score`) });
  return list;
}

// A board once it has answered (its status is no longer "Loading...").
const answered = (g, what) => g.until(what, (d) => g.active(d, PANEL + 'Status') &&
                                      text(d, PANEL + 'Status') !== 'Loading...');

// The share of a row's pixels, across its width, in the highlight's warm yellow.
async function yellowShare(g, row) {
  const [x, y] = (await g.point(`${ROWS}Row${row}`)).split(' ').map(Number);
  return g.page.evaluate(([x, y]) => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    const line = ctx.getImageData(0, Math.round(y), canvas.width, 1).data;
    let warm = 0, count = 0;
    for (let px = Math.round(x * 0.3); px < Math.round(x * 1.7); ++px, ++count) {
      const [r, gr, b] = line.slice(px * 4, px * 4 + 3);
      if (r > 200 && gr > 170 && b < 150) ++warm;
    }
    return warm / count;
  }, [x, y]);
}

// The star's panel from the menu: the best board, then, with `level`, that level's.
async function openBoard(g, level) {
  await g.tap(STAR);
  let d = await answered(g, 'the best board');
  if (!level) return d;
  await g.tap(PANEL + 'Next');
  return g.until(`the board of level ${level}`, (d) => text(d, PANEL + 'Ribbon/Title') === `Level ${level}` &&
                 text(d, PANEL + 'Status') !== 'Loading...');
}

// Every request to the API, with its answer's status and JSON.
function recordApi(page) {
  const calls = [];
  page.on('response', async (r) => {
    if (!new URL(r.url()).pathname.startsWith('/v1/')) return;
    const call = { method: r.request().method(), path: new URL(r.url()).pathname, status: r.status(),
                   url: r.url(), authorization: await r.request().headerValue('authorization') };
    call.body = await r.json().catch(() => null);
    calls.push(call);
  });
  return calls;
}

// Waits until the page's storage (IDBFS's database for the data folder) holds `file`.
async function stored(page, file) {
  const has = () => page.evaluate((file) => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(false);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').getKey(file);
      get.onsuccess = () => resolve(get.result !== undefined);
      get.onerror = () => resolve(false);
    };
    open.onerror = () => resolve(false);
  }), file);
  for (let i = 0; i < 50 && !(await has()); ++i) await page.waitForTimeout(100);
  game.expect(await has(), `${file} is in the page's storage`);
}

async function signInAndWin(g, calls) {
  await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'), 60000);
  await g.tap(STAR);
  let d = await g.until('the name prompt', (d) => g.active(d, PANEL + 'Prompt/Keep'));
  const name = text(d, PANEL + 'Prompt/Name');
  // Nothing has saved the store since the start: the credentials reach storage on their own.
  await g.until('the sign-in answered', () => calls.some((c) => c.path === '/v1/players'));
  await stored(g.page, '/data/leaderboard.json');
  await g.tap(PANEL + 'Prompt/Keep');
  d = await answered(g, 'the best board of a new player');
  game.expect(text(d, PANEL + 'Status') !== OFFLINE, `a fresh page is online ("${text(d, PANEL + 'Status')}")`);
  const signIn = calls.filter((c) => c.path === '/v1/players');
  game.expect(signIn.length === 1 && signIn[0].status === 201 && signIn[0].body.token,
              `one sign-in, answered 201 (${JSON.stringify(signIn.map((c) => c.status))})`);
  await g.until('the name sent', () => calls.some((c) => c.method === 'PATCH' && c.status === 200));
  await g.shot('board-1-signed-in');
  await g.tap(PANEL + 'Close');
  await game.startLevel1(g);
  d = await game.playToTheResult(g);
  const score = Number(d.store.HIGH1);
  game.expect(score > 0 && Number(d.store.BEST) === 1, `level 1 won with ${score} points`);
  await g.shot('board-2-won');
  await stored(g.page, '/data/replays/level-1.fcr');
  return { name, token: signIn[0].body.token, score };
}

async function online(browser, url, context) {
  const page = await context.newPage();
  const problems = game.watch(page);
  const logged = [];
  page.on('console', (m) => logged.push(m.text()));
  const calls = recordApi(page);
  const g = game.driver(page, outDir);
  await page.goto(url);
  const me = await signInAndWin(g, calls);

  // At once after the win: the kept run and the credentials are in the page's storage already.
  await page.reload();
  await g.until('the menu after a reload', (d) => g.active(d, 'Canvas/Menu/Play'), 60000);
  let d = await openBoard(g, 0);
  await g.until('the run answered', () => calls.some((c) => c.path === '/v1/runs'));
  const run = calls.find((c) => c.path === '/v1/runs');
  game.expect(run && run.status === 201 && run.body.accepted && run.body.level === 1,
              `the kept run was sent after the reload and accepted (${run && JSON.stringify(run.body)})`);
  game.expect(calls.filter((c) => c.path === '/v1/players').length === 1, 'the reload kept the player: no second sign-in');
  const best = rows(d).filter((r) => r.name === me.name);
  game.expect(best.length === 1 && best[0].score === '1', `the best board lists ${me.name} at level 1 (${JSON.stringify(rows(d))})`);
  game.expect(await yellowShare(g, best[0].index) > 0.5, 'its own row is highlighted');
  await g.shot('board-3-best');
  await g.tap(PANEL + 'Next');
  d = await g.until('the board of level 1', (d) => text(d, PANEL + 'Ribbon/Title') === 'Level 1' &&
                    text(d, PANEL + 'Status') !== 'Loading...');
  const mine = rows(d).filter((r) => r.name === me.name);
  game.expect(mine.length === 1 && mine[0].score === String(run.body.score) && run.body.score === me.score,
              `level 1's board shows the verified score ${run.body.score} (kept: ${me.score}; ${JSON.stringify(rows(d))})`);
  game.expect(await yellowShare(g, mine[0].index) > 0.5, 'its own row is highlighted on the level board');
  await g.shot('board-4-level-1');

  game.expect(calls.every((c) => !c.url.includes(me.token)), 'the token is in no address');
  game.expect(calls.filter((c) => c.method !== 'POST' || c.path !== '/v1/players')
                .every((c) => c.authorization === 'Bearer ' + me.token || c.method === 'GET'),
              'the token goes in the Authorization header');
  game.expect(logged.every((l) => !l.includes(me.token)), `the token is never logged (${logged.length} lines)`);
  const markup = await page.evaluate(() => document.documentElement.outerHTML);
  game.expect(!markup.includes(me.name), 'no name reaches the page\'s markup');
  if (problems.length) throw new Error('the page reported:\n' + problems.join('\n'));
  return { page, g, me, calls };
}

// The server unreachable in each of these ways: the page says offline and shows its own bests.
const OUTAGES = [
  ['answering 503', (route) => route.fulfill({ status: 503, contentType: 'application/json',
                                                body: '{"error": "the database is unavailable"}' })],
  ['unreachable', (route) => route.abort('connectionfailed')],
];

async function offline(page, g, me) {
  for (const [what, answer] of OUTAGES) {
    await page.route('**/v1/**', answer);
    await page.reload();
    await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'), 60000);
    let d = await openBoard(g, 0);
    game.expect(text(d, PANEL + 'Status') === OFFLINE, `a server ${what}: "${text(d, PANEL + 'Status')}"`);
    const best = rows(d);
    game.expect(best.length === 1 && best[0].name === me.name && best[0].score === '1',
                `a server ${what}: the best level kept on the device (${JSON.stringify(best)})`);
    await g.tap(PANEL + 'Next');
    d = await g.until('the board of level 1', (d) => text(d, PANEL + 'Ribbon/Title') === 'Level 1' &&
                      text(d, PANEL + 'Status') !== 'Loading...');
    game.expect(rows(d).length === 1 && rows(d)[0].score === String(me.score),
                `a server ${what}: level 1's kept high score ${me.score} (${JSON.stringify(rows(d))})`);
    await g.shot(`board-5-offline-${what.split(' ')[0]}`);
    await page.unroute('**/v1/**');
  }
}

// The server back: the boards are real again and the run, sent once, is not sent again.
async function backOnline(page, g, me, calls) {
  await page.reload();
  await g.until('the menu', (d) => g.active(d, 'Canvas/Menu/Play'), 60000);
  const d = await openBoard(g, 1);
  game.expect(text(d, PANEL + 'Status') !== OFFLINE &&
              rows(d).some((r) => r.name === me.name && r.score === String(me.score)),
              `back online, level 1's board lists ${me.name} (${JSON.stringify(rows(d))})`);
  const sent = calls.filter((c) => c.path === '/v1/runs').length;
  game.expect(sent === 1, `the run was sent once in all (${sent})`);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fc-board-'));
  const server = await startServer(serverBinary, dir, siteDir);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const { page, g, me, calls } = await online(browser, server.url, context);
    await offline(page, g, me);
    await backOnline(page, g, me, calls);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log('web leaderboard test passed');
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
