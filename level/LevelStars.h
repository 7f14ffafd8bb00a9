#pragma once
#include <string>

// The stars a completed level earns: one for completing it, one more for each of the level's
// thresholds (GameData::Stars()) the score reached. Both kinds of mission count the score, the
// number the player watches all level and the one "New best!" follows. A threshold of 0 earns
// nothing.
namespace level_stars {
int earned(int score);
// What the second and third star need, e.g. "2 stars: 3100, 3 stars: 3500 points"; empty for a
// level without thresholds.
std::string needs();
}  // namespace level_stars
