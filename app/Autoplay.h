#pragma once
#include <optional>

class GameControll;

// The automation bot: every `interval` seconds of game time, while the board takes taps and
// the level runs, it taps a tile of the largest group (in a collection mission, of the largest
// group of a kind still needed, when there is one).
namespace autoplay {
struct Cell {
    int row = 0, column = 0, size = 0;
};
// The cell the bot would tap on this board now; none without any tile.
std::optional<Cell> choose(const GameControll& board);
// Starts (interval > 0) or stops (interval <= 0) the bot in the current engine.
void set(double interval);
}  // namespace autoplay
