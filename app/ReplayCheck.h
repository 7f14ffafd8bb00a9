#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/replay/Replay.h"
#include "state/LevelDef.h"

class ReplayPlayer;
namespace engine {
class Engine;
}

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

// A check played a slice at a time, so that a game can check a run between its own frames: in
// an engine of its own, made while the caller's engine stays current.
class Check {
  public:
    Check(const std::string& contentDir, std::string_view bytes);
    ~Check();
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;
    // Plays up to `frames` more frames; true once the verdict is in.
    bool advance(uint32_t frames);
    const Verdict& verdict() const { return verdict_; }

  private:
    // Parses and looks the replay over; false with the verdict in when it cannot be played.
    bool playable(const std::string& contentDir, std::string_view bytes, LevelDef& played);
    void finish();
    bool reject(int status, std::string why);  // the verdict is in: false

    engine::replay::Replay replay_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ReplayPlayer> player_;  // after the engine: it ends first
    Verdict verdict_;
    bool done_ = false;
};

// In a fresh engine on the calling thread, within `cpuSeconds` of this thread's CPU time.
Verdict verify(const std::string& contentDir, std::string_view bytes, double cpuSeconds);

}  // namespace replay_check
