#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"

// What the headless runner asks of the level's board.
namespace board_access {
// The world position of the tile in cell [row, column]; none without a board or a tile there.
std::optional<engine::Vec3> cellPosition(int row, int column);
// The board's flags, counters and grid as JSON text (an object), or "null" without a board.
std::string dumpJson();
// Turns the bot on (taps every `seconds`) or off (seconds <= 0).
void autoplay(double seconds);
// Turns on a bot playing as the player model `name` (see app/PlayerModels.h) with `seed`.
void autoplay(const std::string& name, unsigned seed);
// The level has ended (the board's game-over flag).
bool levelOver();
// The scene has a board, or a level that sets one up after its count: something a bot can play.
bool boardToPlay();
}  // namespace board_access
