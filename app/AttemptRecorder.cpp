/*
 * Two engine hooks drive the recording. A scene change closes any replay under way and, for the
 * level scene, opens a new one from the engine's random, clock, time and screen state. Each later
 * frame first folds the previous frame's counters into the trace, then either ends the attempt or
 * stores what changed since the last frame. Ending judges the result from the trace and passes the
 * replay to the sink.
 */
#include "app/AttemptRecorder.h"

#include <cmath>

#include "app/LevelDef.h"
#include "app/LevelOutcome.h"
#include "level/MainGame.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/GameData.h"

namespace {
const char* const kLevelScene = "MainGame";

// Pointer movement counts only while held: moving from (10, 10) to (20, 10) unpressed is quiet,
// but the same move during a drag is recorded.
bool quiet(const engine::InputState::Snapshot& now, const engine::InputState::Snapshot& last) {
    return !now.pressed && !now.released && !now.back && now.held == last.held &&
           (!now.held || (now.position.x == last.position.x && now.position.y == last.position.y));
}
}  // namespace

AttemptRecorder::AttemptRecorder(engine::Engine& e, int fps, Sink onAttempt)
    : engine_(e), fps_(fps), sink_(std::move(onAttempt)) {
    // Both hooks capture this, so the recorder must stay alive and in place while the engine can
    // call them.
    e.sceneHook = [this](const std::string& name) { onScene(name); };
    e.frameTap = [this](double dt) { onFrame(dt); };
}

void AttemptRecorder::finish() {
    if (replay_) end();
}

void AttemptRecorder::onScene(const std::string& name) {
    if (replay_) end();
    if (name == kLevelScene) begin();
}

// Before the scene is built: the boosters and the level are still as the shop left them.
void AttemptRecorder::begin() {
    engine::Engine& e = engine_;
    engine::replay::Replay r;
    r.game = FC_VERSION;
    r.levelDef = levelDefJson();
    r.x2 = GameData::X2();
    r.timePlus = GameData::TimePlus();
    r.restart = MainGame::isrestart();
    r.help = e.store().GetInt("FirstTime") < 1;
    r.seed = e.random().seedUsed();
    r.draws = e.random().draws();
    // The starting clock and screen size are also the baselines that recordInputs compares
    // against, so only later changes become events.
    r.clock = lastClock_ = e.clock().reading();
    const auto t = e.times();
    r.time = t.time;
    r.unscaledTime = t.unscaledTime;
    r.frameCount = t.frame;
    r.width = width_ = e.screenWidth();
    r.height = height_ = e.screenHeight();
    r.fps = fps_;
    r.frames = 0;
    lastInput_ = e.input().snapshot();
    trace_ = 0;
    unfolded_ = false;
    replay_ = std::move(r);
}

void AttemptRecorder::onFrame(double dt) {
    if (!replay_) return;
    foldLastFrame();
    if (level_outcome::decided(engine_)) return end();
    if (replay_->frames >= engine::replay::kMaxFrames) return end();
    // Without a fixed rate each frame keeps its own length in whole milliseconds: a dt of 0.0167
    // is stored as 17.
    if (!fps_) replay_->frameMs.push_back(static_cast<uint32_t>(std::lround(dt * 1000)));
    recordInputs();
    // Counted after recordInputs, so the first frame's events carry index 0.
    ++replay_->frames;
    unfolded_ = true;
}

void AttemptRecorder::foldLastFrame() {
    if (unfolded_) trace_ = level_outcome::fold(trace_);
    unfolded_ = false;
}

void AttemptRecorder::recordInputs() {
    using Kind = engine::replay::Event::Kind;
    engine::Engine& e = engine_;
    const uint32_t frame = replay_->frames;
    auto& events = replay_->events;
    if (e.pausedSinceLastStep()) events.push_back({frame, Kind::Pause, {}, 0, 0, 0});
    if (e.screenWidth() != width_ || e.screenHeight() != height_) {
        width_ = e.screenWidth();
        height_ = e.screenHeight();
        events.push_back({frame, Kind::Screen, {}, 0, width_, height_});
    }
    if (e.clock().reading() != lastClock_) {
        lastClock_ = e.clock().reading();
        events.push_back({frame, Kind::Clock, {}, lastClock_, 0, 0});
    }
    const auto input = e.input().snapshot();
    if (!quiet(input, lastInput_)) events.push_back({frame, Kind::Input, input, 0, 0, 0});
    lastInput_ = input;
}

void AttemptRecorder::end() {
    foldLastFrame();
    // An attempt that ends before its first recorded frame is dropped without reaching the sink.
    if (replay_->frames > 0) {
        replay_->result = level_outcome::judged(engine_, trace_);
        sink_(*replay_);
    }
    replay_.reset();
}
