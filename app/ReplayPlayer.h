#pragma once
#include <cstdint>

#include "platform/replay/Replay.h"

namespace engine {
class Engine;
}

// Plays a replay in a fresh engine (a game of its own, with an empty store in memory), frame by
// frame with each frame's recorded input, clock and time. The server's check steps it as fast as
// it can; a "watch" in the game steps it at the frames' own pace and draws what it shows.
// The level's definition must already be in the engine's GameData (applyLevelDef).
class ReplayPlayer {
  public:
    ReplayPlayer(engine::Engine& e, const engine::replay::Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const { return frame_ >= replay_.frames; }
    uint32_t frame() const { return frame_; }
    // How long the next frame lasted when it was recorded, in seconds.
    double nextFrameSeconds() const;
    // Steps the engine through the next frame; the trace takes its counters.
    void step();
    uint64_t trace() const { return trace_; }

  private:
    void applyDue();

    engine::Engine& engine_;
    const engine::replay::Replay& replay_;  // outlives the player (the caller's)
    size_t next_ = 0;
    uint32_t frame_ = 0;
    uint64_t trace_ = 0;
};
