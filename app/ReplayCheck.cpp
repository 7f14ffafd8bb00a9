#include "app/ReplayCheck.h"

#include <time.h>

#include <nlohmann/json.hpp>

#include "app/LevelOutcome.h"
#include "app/ReplayPlayer.h"
#include "app/SimulatedPlay.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "state/LevelDef.h"

namespace replay_check {

namespace {

using engine::replay::Replay;
constexpr uint32_t kFramesASlice = 256;  // frames between two looks at the CPU time

Verdict rejected(int status, std::string error) {
    Verdict v;
    v.status = status;
    v.error = std::move(error);
    return v;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Empty when the replay's level is the game's level of that number, else why not.
std::string checkLevel(const std::string& contentDir, const Replay& r, LevelDef& played) {
    try {
        engine::Fields fields = engine::Fields::parse(r.levelDef, "the replay's level");
        played = readLevelDef(fields);
        fields.checkAllRead("a level definition");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    const int level = played.Level;
    for (const LevelDef& row : simulator::levelRows(contentDir)) {
        if (row.Level != level) continue;
        if (!(row == played))
            return "the replay's level " + std::to_string(level) + " is not the game's level " +
                   std::to_string(level);
        return {};
    }
    return "the game has no level " + std::to_string(level);
}

std::string compare(const engine::replay::Result& claimed, const engine::replay::Result& got) {
    if (!got.completed) return "the level is not completed when the replay is played again";
    if (claimed.score != got.score)
        return "the replay claims " + std::to_string(claimed.score) +
               " points; played again it scores " + std::to_string(got.score);
    if (claimed.stars != got.stars)
        return "the replay claims " + std::to_string(claimed.stars) +
               " stars; played again it earns " + std::to_string(got.stars);
    if (claimed.trace != got.trace) return "the replay's play differs from its record (trace)";
    return {};
}

}  // namespace

std::string unplayable(const std::string& contentDir, const Replay& r, LevelDef& level) {
    if (r.game != FC_VERSION)
        return "the replay is from game version " + r.game + "; this game is " FC_VERSION;
    return checkLevel(contentDir, r, level);
}

Check::Check(const std::string& contentDir, std::string_view bytes) {
    LevelDef played;
    if (!playable(contentDir, bytes, played)) return;
    // Made with the caller's engine kept current: a game checks between its own frames.
    if (engine::Engine* caller = engine::Engine::currentOrNull()) {
        engine::CurrentEngine keep(*caller);
        engine_ = std::make_unique<engine::Engine>(contentDir);
    } else {
        engine_ = std::make_unique<engine::Engine>(contentDir);
    }
    engine::CurrentEngine on(*engine_);
    engine_->log().setEcho(false);
    applyLevelDef(played);
    player_ = std::make_unique<ReplayPlayer>(*engine_, replay_);
}

Check::~Check() = default;

bool Check::playable(const std::string& contentDir, std::string_view bytes, LevelDef& played) {
    std::string error;
    if (!engine::replay::parse(bytes, replay_, error)) return reject(400, "bad replay: " + error);
    if (!replay_.result.completed)
        return reject(422, "the replay does not claim a completed level");
    if (std::string why = unplayable(contentDir, replay_, played); !why.empty())
        return reject(422, why);
    verdict_.level = played.Level;
    return true;
}

bool Check::advance(uint32_t frames) {
    if (done_) return true;
    engine::CurrentEngine on(*engine_);
    for (uint32_t i = 0; i < frames && !player_->done(); ++i) {
        player_->step();
        if (level_outcome::decided(*engine_) && !player_->done()) {
            reject(422, "the replay goes on after its level's result");
            return true;
        }
    }
    if (player_->done()) finish();
    return done_;
}

void Check::finish() {
    done_ = true;
    if (!level_outcome::decided(*engine_)) {
        reject(422, "the replay ends before its level's result");
        return;
    }
    verdict_.result = level_outcome::judged(*engine_, player_->trace());
    if (std::string why = compare(replay_.result, verdict_.result); !why.empty()) {
        reject(422, why);
        return;
    }
    verdict_.accepted = true;
    verdict_.status = 200;
}

bool Check::reject(int status, std::string why) {
    verdict_.accepted = false;
    verdict_.status = status;
    verdict_.error = std::move(why);
    done_ = true;
    return false;
}

Verdict verify(const std::string& contentDir, std::string_view bytes, double cpuSeconds) {
    const double until = threadCpuSeconds() + cpuSeconds;
    Check check(contentDir, bytes);
    while (!check.advance(kFramesASlice))
        if (threadCpuSeconds() > until)
            return rejected(422, "the replay needs more than " + std::to_string(cpuSeconds) +
                                     " s of CPU to play");
    return check.verdict();
}

}  // namespace replay_check
