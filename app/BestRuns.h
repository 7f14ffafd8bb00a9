#pragma once
#include <string>

#include "platform/replay/Replay.h"

// The player's best completed run of each level, kept as a replay in the data folder
// (replays/level-N.fcr) so it can be watched again or sent to the leaderboard later.
namespace best_runs {

std::string pathFor(const std::string& dataDir, int level);
// Keeps `replay` when it completed its level with a higher score than the kept one. False with
// `error` when it should have been kept and could not be.
bool keepIfBest(const std::string& dataDir, int level, const engine::replay::Replay& replay,
                std::string& error);

}  // namespace best_runs
