#pragma once

// The stars a completed level earns: one for completing it, one more for each of the level's
// thresholds (GameData::Stars()) reached, by the score in a score mission or by the seconds left
// when the last count was met in a collection. A threshold of 0 earns nothing.
namespace level_stars {
int earned(int score, int secondsLeftAtGoal);
}
