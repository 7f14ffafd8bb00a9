#pragma once
#include <string>
#include <string_view>

#include "platform/replay/Replay.h"
#include "state/LevelDef.h"

// Plays a replay again with the game's own code and says whether it reproduces a completed
// level: what the leaderboard server believes of a submitted run.
namespace replay_check {

struct Verdict {
    bool accepted = false;
    int status = 0;     // an HTTP status: 200, 400 (not a replay), 422 (does not reproduce)
    std::string error;  // why not, in words
    int level = 0;
    engine::replay::Result result;  // as played again
};

// Why this game cannot play `replay` again (another version, a level it does not have or has
// otherwise), in words; empty when it can, with `level` the replay's level definition.
std::string unplayable(const std::string& contentDir, const engine::replay::Replay& replay,
                       LevelDef& level);

// In a fresh engine on the calling thread, within `cpuSeconds` of this thread's CPU time.
Verdict verify(const std::string& contentDir, std::string_view bytes, double cpuSeconds);

}  // namespace replay_check
