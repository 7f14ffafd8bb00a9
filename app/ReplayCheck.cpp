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

// Plays every frame; empty when the level was judged on the last one, else why not.
std::string play(engine::Engine& e, const Replay& r, double cpuSeconds, uint64_t& trace) {
    const double until = threadCpuSeconds() + cpuSeconds;
    ReplayPlayer player(e, r);
    while (!player.done()) {
        if (player.frame() % 256 == 0 && threadCpuSeconds() > until)
            return "the replay needs more than " + std::to_string(cpuSeconds) + " s of CPU to play";
        player.step();
        if (level_outcome::decided(e) && !player.done())
            return "the replay goes on after its level's result";
    }
    trace = player.trace();
    return level_outcome::decided(e) ? "" : "the replay ends before its level's result";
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

Verdict verify(const std::string& contentDir, std::string_view bytes, double cpuSeconds) {
    Replay r;
    std::string error;
    if (!engine::replay::parse(bytes, r, error)) return rejected(400, "bad replay: " + error);
    if (!r.result.completed) return rejected(422, "the replay does not claim a completed level");
    engine::Engine e(contentDir);
    Verdict v;
    LevelDef played;
    if (std::string why = unplayable(contentDir, r, played); !why.empty())
        return rejected(422, why);
    v.level = played.Level;
    applyLevelDef(played);
    e.log().setEcho(false);
    uint64_t trace = 0;
    if (std::string why = play(e, r, cpuSeconds, trace); !why.empty()) return rejected(422, why);
    v.result = level_outcome::judged(e, trace);
    if (std::string why = compare(r.result, v.result); !why.empty()) return rejected(422, why);
    v.accepted = true;
    v.status = 200;
    return v;
}

}  // namespace replay_check
