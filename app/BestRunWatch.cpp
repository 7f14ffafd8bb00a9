#include "app/BestRunWatch.h"

#include <filesystem>

#include "app/BestRuns.h"
#include "app/ReplayCheck.h"
#include "app/ReplayPlayer.h"
#include "platform/core/Engine.h"
#include "platform/store/AtomicFile.h"
#include "platform/ui/Notice.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

namespace {
// A playback is checked in full before it is shown, a run that no longer reproduces refused:
// this many frames of it between two of the game's (a 60-s level in about a quarter second).
constexpr uint32_t kCheckFramesAFrame = 256;
// A slow frame catches up this many recorded frames at most; the rest of the delay is dropped.
constexpr int kMaxStepsAFrame = 8;

std::string levelWords(int level) {
    return "Your best run of level " + std::to_string(level);
}
}  // namespace

BestRunWatch::BestRunWatch(engine::Engine& game, std::string dataDir, Show show)
    : game_(game), dataDir_(std::move(dataDir)), show_(std::move(show)) {
    auto& desk = engine::replay::bestRunDesk(game);
    desk.offer = [this](int level) { return offer(level); };
    desk.watch = [this](int level, engine::Object& owner,
                        engine::replay::BestRunDesk::Refused refused) {
        ask(level, owner, std::move(refused));
    };
    desk.playing = [this] { return engine_.get(); };
}

BestRunWatch::~BestRunWatch() {
    check_.reset();
    if (watching()) end();
    engine::replay::bestRunDesk(game_) = {};
}

engine::Engine& BestRunWatch::shown() {
    return engine_ ? *engine_ : game_;
}

engine::replay::BestRunDesk::Offer BestRunWatch::offer(int level) {
    engine::replay::BestRunDesk::Offer o;
    std::error_code ec;
    if (!std::filesystem::exists(best_runs::pathFor(dataDir_, level), ec)) return o;
    std::string bytes;
    engine::replay::Replay replay;
    LevelDef def;
    const std::string why = load(level, bytes, replay, def);
    o.watchable = why.empty();
    if (!o.watchable) o.problem = levelWords(level) + " cannot be shown: " + why;
    return o;
}

// A second press while the check runs changes nothing.
void BestRunWatch::ask(int level, engine::Object& owner,
                       engine::replay::BestRunDesk::Refused refused) {
    if (check_ || watching()) return;
    std::string bytes;
    if (std::string why = load(level, bytes, replay_, def_); !why.empty())
        return refused(levelWords(level) + " cannot be shown: " + why);
    check_ = std::make_unique<replay_check::Check>(game_.resources().contentDir(), bytes);
    owner_ = engine::Ref<engine::Object>(&owner);
    refused_ = std::move(refused);
    level_ = level;
}

std::string BestRunWatch::load(int level, std::string& bytes, engine::replay::Replay& replay,
                               LevelDef& def) {
    const std::string path = best_runs::pathFor(dataDir_, level);
    std::string error;
    if (!engine::readSmallFile(path, engine::replay::kMaxBytes, bytes))
        return "cannot read " + path;
    if (!engine::replay::parse(bytes, replay, error)) return path + ": " + error;
    return replay_check::unplayable(game_.resources().contentDir(), replay, def);
}

void BestRunWatch::afterStep() {
    if (!check_) return;
    // The panel has gone, or the game is leaving it: nobody waits for the playback any more.
    if (!owner_ || game_.backgroundLoadPending()) {
        check_.reset();
        return;
    }
    if (!check_->advance(kCheckFramesAFrame)) return;
    const replay_check::Verdict verdict = check_->verdict();
    check_.reset();
    if (verdict.accepted) return start();
    refused_(levelWords(level_) + " no longer plays back as it was played: " + verdict.error);
}

// The playback's engine is made while the game stays current, so that between steps the
// game's facades keep reaching the game.
void BestRunWatch::start() {
    const bool muted = GameData::Mute();
    {
        engine::CurrentEngine keep(game_);
        engine_ = std::make_unique<engine::Engine>(game_.resources().contentDir());
    }
    engine::Engine& e = *engine_;
    engine::CurrentEngine current(e);
    e.log().setEcho(false);
    applyLevelDef(def_);
    player_ = std::make_unique<ReplayPlayer>(e, replay_);
    GameData::Mute() = muted;
    if (auto& sound = SoundController::Intance()) sound->StopAll(muted);
    engine::showMarker(e, "REPLAY");
    show_(e);
}

void BestRunWatch::frame(double dt) {
    watched_ += dt;
    if (leaveAsked()) return end();
    owed_ += dt;
    for (int i = 0; i < kMaxStepsAFrame && !player_->done(); ++i) {
        const double next = player_->nextFrameSeconds();
        if (owed_ + 1e-9 < next) return;
        owed_ -= next;
        player_->step();
    }
    if (!player_->done()) {
        owed_ = 0;  // too far behind: the playback goes on from here at its own pace
        return;
    }
    // The recorded frames are over: the result shows on, as it did, and then the game's own.
    if (owed_ > 0) engine_->step(owed_);
    afterEnd_ += owed_;
    owed_ = 0;
    if (afterEnd_ + 1e-9 >= kResultSeconds) end();
}

// Input reaches the waiting game, which is not stepped: a back press or leaving the app ends
// the playback, and every press is dropped so that none reaches the game afterwards.
bool BestRunWatch::leaveAsked() {
    const bool leave = game_.input().backThisFrame() || game_.pausedSinceLastStep();
    game_.input().beginFrame();
    return leave;
}

// The game's sound comes back before the playback's engine, whose mixer the device plays, ends.
void BestRunWatch::end() {
    show_(game_);
    player_.reset();
    engine_.reset();
    owed_ = 0;
    afterEnd_ = 0;
}
