#pragma once
#include <string>
#include <vector>

#include "app/Balance.h"
#include "state/LevelDef.h"

// One level played by a player model in a fresh engine with no screen: the game and the engine
// alone, as the simulator's workers and the benchmarks run it.
namespace simulator {

// The world map's level rows, as the level buttons hand them over (no map position).
// Throws engine::ContentError naming the row and the field for a bad row.
std::vector<LevelDef> levelRows(const std::string& contentDir);

// One play of `row` by model `model` (index in player_models::all()) with `seed`, in a fresh
// engine on the calling thread.
balance::Run playOnce(const std::string& contentDir, const LevelDef& row, int model, int seed);

}  // namespace simulator
