#pragma once
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/PlayerModels.h"
#include "state/LevelDef.h"

// One level played by a player model in a fresh engine with no screen: the game and the engine
// alone, as the simulator's workers and the benchmarks run it.
namespace simulator {

// The world map's level rows, as the level buttons hand them over (no map position).
// Throws engine::ContentError naming the row and the field for a bad row.
std::vector<LevelDef> levelRows(const std::string& contentDir);

// One play of `row` by `model` with `seed`, in a fresh engine on the calling thread, after
// `failures` failures in a row of the level (the softening they earn applies).
balance::Run playOnce(const std::string& contentDir, const LevelDef& row,
                      const player_models::Model& model, int seed, int failures = 0);

}  // namespace simulator
