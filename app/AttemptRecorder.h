#pragma once
#include <functional>
#include <optional>

#include "platform/replay/Replay.h"

namespace engine {
class Engine;
}

// Records every level attempt as a replay: from the frame its scene is built to the frame the
// result panel judges it (or the scene or the run ends first, an attempt left unfinished).
// Install once on an engine; each finished attempt goes to `onAttempt`.
class AttemptRecorder {
  public:
    using Sink = std::function<void(const engine::replay::Replay&)>;
    // `fps`: the fixed frame rate of a headless run, or 0 when frames take what they take.
    AttemptRecorder(engine::Engine& e, int fps, Sink onAttempt);
    // The run ends: an attempt under way is kept as it stands.
    void finish();

  private:
    void onScene(const std::string& name);
    void onFrame(double dt);
    void begin();
    void recordInputs();
    // The trace takes each frame's counters once the frame's step is over.
    void foldLastFrame();
    void end();

    engine::Engine& engine_;
    int fps_;
    Sink sink_;
    std::optional<engine::replay::Replay> replay_;
    engine::InputState::Snapshot lastInput_;
    int64_t lastClock_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t trace_ = 0;
    bool unfolded_ = false;
};
