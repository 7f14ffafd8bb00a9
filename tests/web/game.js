'use strict';
// Driving the game in a page: its state through the build's probe (the JSON a headless dump
// writes), real touches at the screen points of objects and board cells, and screenshots.

function expect(ok, what) {
  if (!ok) throw new Error('expected: ' + what);
  console.log('ok: ' + what);
}

// Collects page errors and console errors: any of them fails the test.
function watch(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()} ${r.url()}`);
  });
  return problems;
}

// A cell of a group of three or more touching tiles of one kind (diagonals count), or null.
function groupCell(grid) {
  if (!grid || !grid.length) return null;
  const rows = grid.length, cols = grid[0].length, seen = new Set();
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < cols; ++c) {
      if (grid[r][c] === null || seen.has(r * cols + c)) continue;
      const group = [[r, c]];
      seen.add(r * cols + c);
      for (let i = 0; i < group.length; ++i) {
        const [gr, gc] = group[i];
        for (let dr = -1; dr <= 1; ++dr) for (let dc = -1; dc <= 1; ++dc) {
          const nr = gr + dr, nc = gc + dc, key = nr * cols + nc;
          if (nr < 0 || nc < 0 || nr >= rows || nc >= cols || seen.has(key)) continue;
          if (grid[nr][nc] !== grid[r][c]) continue;
          seen.add(key);
          group.push([nr, nc]);
        }
      }
      if (group.length >= 3) return [r, c];
    }
  }
  return null;
}

// From the menu to level 1's board taking taps: the map, the shop, the level's help
// (`inLevel()` once the level shows it).
async function startLevel1(g, inLevel = async () => {}) {
  const cards = 'Canvas/WorldMap/Scroll/Content/';
  await g.tap('Canvas/Menu/Play');
  await g.until('the map', (d) => g.active(d, cards + 'Level1'));
  await g.tap(cards + 'Level1');
  await g.until('the shop', (d) => g.active(d, 'Canvas/Shop/Panel/Play'));
  await g.tap('Canvas/Shop/Panel/Play');
  await g.until('the level', (d) => d.scene === 'MainGame' && g.active(d, 'Canvas/help'));
  await inLevel();
  await g.tap('Canvas/help');
  return g.until('the board', (d) => d.board && d.board.click);
}

// What the result panel says of the level, once it says it.
const resultText = (d) => (d.objects.find((o) => o.path === 'Canvas/PanelGameOver/ThongBao') || {}).text;

// Real touches on groups until the level ends (`afterTap(taps)` after each), then the result
// panel once the points have finished counting up into the saved high score. Gives its state.
async function playToTheResult(g, afterTap = async () => {}) {
  let taps = 0;
  for (;;) {
    const d = await g.until('the board taking taps', (d) => !d.board || d.board.click || d.board.isGameOver, 30000);
    // The last seconds go untouched: the result panel opens over the board.
    if (!d.board || d.board.isGameOver || d.board.timeplay <= 2) break;
    const cell = groupCell(d.board.grid);
    if (!cell) continue;
    const grid = JSON.stringify(d.board.grid);
    await g.tapCell(cell[0], cell[1]);
    await g.until('the group removed', (n) => !n.board || n.board.isGameOver ||
                  JSON.stringify(n.board.grid) !== grid, 3000).catch(() => null);  // tap again
    await afterTap(++taps);
  }
  let d = await g.until('the result', (d) => resultText(d), 30000);
  for (let saved = ''; saved !== JSON.stringify(d.store);) {
    saved = JSON.stringify(d.store);
    await g.page.waitForTimeout(1000);
    d = await g.dump();
  }
  return d;
}

function driver(page, outDir) {
  let last = null;
  // The build's probe (app/web/PageProbe.cpp); null before the game runs.
  const probe = (fn, types, args) => page.evaluate(([fn, types, args]) =>
    window.Module && Module.calledRun ? Module.ccall(fn, 'string', types, args) : null, [fn, types, args]);
  async function dump() {
    const text = await probe('fc_probe_dump', [], []);
    if (text) last = JSON.parse(text);
    return text ? last : null;
  }
  // Polls the game's state until `ok` holds of it.
  async function until(what, ok, ms = 20000) {
    const start = Date.now();
    for (;;) {
      const d = await dump().catch(() => null);
      if (d && ok(d)) return d;
      if (Date.now() - start > ms) throw new Error('timed out waiting for ' + what);
      await page.waitForTimeout(100);
    }
  }
  const active = (d, p) => d.objects.some((o) => o.path === p && o.active);
  // A finger on the screen point (canvas pixels), held for a few frames.
  async function touchAt(point) {
    const [px, py] = point.split(' ').map(Number);
    const css = await page.evaluate(([px, py]) => {
      const r = canvas.getBoundingClientRect();
      return [r.left + px * r.width / canvas.width, r.top + py * r.height / canvas.height];
    }, [px, py]);
    const cdp = page.__cdp || (page.__cdp = await page.context().newCDPSession(page));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: css[0], y: css[1] }] });
    await page.waitForTimeout(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  // The screen point (canvas pixels, "X Y") of an object of the current scene.
  async function point(objectPath) {
    const where = await probe('fc_probe_object', ['string'], [`${last.scene}/${objectPath}`]);
    if (!where) throw new Error('no object ' + objectPath);
    return where;
  }
  const tap = async (objectPath) => touchAt(await point(objectPath));
  async function tapCell(row, column) {
    const where = await probe('fc_probe_cell', ['number', 'number'], [row, column]);
    if (!where) throw new Error(`no tile in cell ${row} ${column}`);
    await touchAt(where);
  }
  // The page hidden ('hidden'), as when the player switches apps, or shown again ('visible').
  async function setVisibility(state) {
    await page.evaluate((state) => {
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
      Object.defineProperty(document, 'hidden', { value: state === 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  }
  // The test's own screenshots: Chromium reads a whole phone-sized frame back on the page's
  // thread for each, so their spans (page time) are kept to tell such tasks from the game's.
  const shotSpans = [];
  const now = () => page.evaluate(() => performance.now());
  async function shot(name) {
    const start = await now();
    await page.screenshot({ path: `${outDir}/${name}.png` });
    shotSpans.push([start, await now()]);
  }
  return { page, dump, until, active, point, touchAt, tap, tapCell, setVisibility, shot, shotSpans };
}

module.exports = { expect, watch, groupCell, startLevel1, resultText, playToTheResult, driver };
