#pragma once
#include <cstdint>
#include <optional>

#include "app/PlayerModels.h"

class GameControll;

// The automation bot. With an interval: every `interval` seconds of game time, while the board
// takes taps and the level runs, it taps a tile of the largest group (in a collection mission,
// of the largest group of a kind still needed, when there is one). With a player model: it taps
// as that model does, seeing only tiles at rest.
namespace autoplay {
using Cell = player_models::Cell;
// The cell the interval bot would tap on this board now; none without any tile.
std::optional<Cell> choose(const GameControll& board);
// Starts (interval > 0) or stops (interval <= 0) the interval bot in the current engine.
void set(double interval);
// Starts a bot playing as `model`, its choices drawn from `seed`.
void play(const player_models::Model& model, uint64_t seed);
}  // namespace autoplay
