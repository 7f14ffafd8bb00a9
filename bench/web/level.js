'use strict';
// Getting a phone page from its menu into a level and playing it by real touches, for the
// benches that measure a level.
const { game } = require('./lib');

const MENU_PLAY = 'Canvas/Menu/Play';
const CARDS = 'Canvas/WorldMap/Scroll/Content/';
const REPLAY = ['Canvas/PanelGameOver/Buttons/ReplayWenWin', 'Canvas/PanelGameOver/Buttons/ReplayWenFailed'];

// From a loaded page's menu to the first level's board, ready for taps.
async function toLevel(g) {
  await g.tap(MENU_PLAY);
  await g.until('the map', (d) => g.active(d, CARDS + 'Level1'), 60000);
  await g.tap(CARDS + 'Level1');
  await g.until('the shop', (d) => g.active(d, 'Canvas/Shop/Panel/Play'));
  await g.tap('Canvas/Shop/Panel/Play');
  await g.until('the level', (d) => d.scene === 'MainGame' && g.active(d, 'Canvas/help'), 60000);
  await g.tap('Canvas/help');
  await g.until('the board', (d) => d.board && d.board.click, 60000);
}

// Taps groups until the level ends (or `more()` says stop); the frames of the half second
// after each tap.
async function playLevel(p, frames, more = () => true) {
  const { g, page } = p;
  while (more()) {
    const d = await g.until('the board taking taps',
                            (d) => !d.board || d.board.click || d.board.isGameOver, 60000);
    if (!d.board || d.board.isGameOver) return;
    const cell = game.groupCell(d.board.grid);
    if (!cell) continue;
    const from = await page.evaluate(() => performance.now());
    await g.tapCell(cell[0], cell[1]);
    await page.waitForTimeout(500);
    frames.push(...await page.evaluate((from) => window.__fcBench.frames.filter(([t]) => t >= from), from));
  }
}

// From the result panel to the same level's board again. The panel's buttons take a press only
// once it stands still, so a press too early is made again.
async function replay(g) {
  const again = (d) => d.board && d.board.click && !d.board.isGameOver;
  for (let tries = 0; ; ++tries) {
    const d = await g.until('the result', (d) => again(d) || REPLAY.some((b) => g.active(d, b)), 120000);
    if (again(d)) return;
    if (tries === 10) throw new Error('the result panel takes no press');
    await g.tap(REPLAY.find((b) => g.active(d, b)));
    try {
      await g.until('the board again', again, 5000);
      return;
    } catch (e) {
      // pressed before the panel stood still
    }
  }
}

module.exports = { MENU_PLAY, toLevel, playLevel, replay };
