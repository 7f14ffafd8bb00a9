#include "app/ReplayPlayer.h"

#include "app/LevelOutcome.h"
#include "app/Register.h"
#include "level/MainGame.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/UiEvents.h"
#include "state/GameData.h"

using engine::replay::Event;

ReplayPlayer::ReplayPlayer(engine::Engine& e, const engine::replay::Replay& r)
    : engine_(e), replay_(r) {
    e.setStore(engine::Store::inMemory());
    if (!r.help) e.store().SetInt("FirstTime", 1);
    registerAllComponents();
    engine::installUiEvents(e);
    e.random().restore(r.seed, r.draws);
    e.clock().replay(r.clock);
    e.restoreTimes({r.time, r.unscaledTime, r.frameCount});
    e.setScreenSize(r.width, r.height);
    GameData::X2() = r.x2;
    GameData::TimePlus() = r.timePlus;
    MainGame::isrestart() = r.restart;
    e.frameTap = [this](double) { applyDue(); };
    e.LoadSceneNow("MainGame");
}

ReplayPlayer::~ReplayPlayer() {
    engine_.frameTap = nullptr;
}

double ReplayPlayer::nextFrameSeconds() const {
    return replay_.fps ? 1.0 / replay_.fps : replay_.frameMs.at(frame_) / 1000.0;
}

void ReplayPlayer::step() {
    engine_.step(nextFrameSeconds());
    engine::CurrentEngine on(engine_);  // the counters are the played engine's
    trace_ = level_outcome::fold(trace_);
    ++frame_;
}

// In the step, where the recorder read them: the frame's input, clock, pause and screen.
void ReplayPlayer::applyDue() {
    engine::Engine& e = engine_;
    for (; next_ < replay_.events.size() && replay_.events[next_].frame == frame_; ++next_) {
        const Event& ev = replay_.events[next_];
        switch (ev.kind) {
            case Event::Kind::Input:
                e.input().restore(ev.input);
                break;
            case Event::Kind::Clock:
                e.clock().replay(ev.clock);
                break;
            case Event::Kind::Pause:
                e.runApplicationPause();
                break;
            case Event::Kind::Screen:
                e.setScreenSize(ev.width, ev.height);
                break;
        }
    }
}
