#pragma once
#include "platform/core/Math.h"

// Where tiles rest and where they come from, for tiles of world size w x h.
namespace board_layout {

// Constants of the board, in world units (the controller's static fields start from these).
constexpr float kSpacing = 0.085f;
constexpr float kStartPointX = -1.073f;
constexpr float kStartPointY = -1.376f;
constexpr int kSpeedCandyFall = 9;

// The rest position of cell [r, c].
engine::Vec3 restPosition(int r, int c, float w, float h);
// The world rectangle over the board's `columns` cells side to side, of any height: where
// tiles of width w show.
engine::Rect columnsArea(int columns, float w);
// The start of a level: higher rows much higher, columns further right further right, odd
// columns half a tile higher.
engine::Vec3 buildSpawn(int r, int c, float w, float h);
// A refill tile: straight above its rest position, the more so the higher its row.
engine::Vec3 refillSpawn(int r, int c, float w, float h);
// A reshuffled tile: a little left of and below its rest position.
engine::Vec3 reshuffleSpawn(int r, int c, float w, float h);

}  // namespace board_layout
