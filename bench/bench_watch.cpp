// What the result panel's watch button costs: before the playback starts the kept run is played
// in full, headless, to check that it still reproduces (a 55-s level won by the expert bot,
// recorded once), a slice of it after each of the game's frames; then the playback frame by
// frame, the work a watched frame adds to the frame loop (beside BM_LevelPlayFrame/drawn:0).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/AttemptRecorder.h"
#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"
#include "app/ReplayCheck.h"
#include "app/ReplayPlayer.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"

namespace {

const char* const kLevel1 =
    R"({"Level":1,"MissionType":"SCORE","TargetScore":1670,"TimePlay":55,"Stars":[2350,2770]})";

const engine::replay::Replay& keptWin() {
    static const engine::replay::Replay kept = [] {
        std::optional<engine::replay::Replay> recorded;
        engine::Engine e(FC_CONTENT_DIR);
        scenario::Setup setup;
        setup.level = readLevelDef(engine::Fields::parse(kLevel1, "level"));
        setup.seed = 3;
        scenario::prepare(e, setup);
        e.log().setEcho(false);
        AttemptRecorder recorder(e, 60, [&](const engine::replay::Replay& r) { recorded = r; });
        e.LoadSceneNow("MainGame");
        autoplay::play(*player_models::find("expert"), 3);
        for (int i = 0; i < 90 * 60 && !recorded; ++i) e.step(1.0 / 60);
        return *recorded;
    }();
    return kept;
}

// The check before the first frame of the playback, whole.
void BM_WatchCheckBeforePlayback(benchmark::State& state) {
    const std::string bytes = engine::replay::encode(keptWin());
    for (auto _ : state) {
        auto v = replay_check::verify(FC_CONTENT_DIR, bytes, 10);
        if (!v.accepted) state.SkipWithError(v.error.c_str());
        benchmark::DoNotOptimize(v.result.score);
    }
    state.counters["frames"] = keptWin().frames;
}
BENCHMARK(BM_WatchCheckBeforePlayback)->Unit(benchmark::kMillisecond);

// What the check adds to each of the game's frames while it runs: a slice of 256 frames.
void BM_WatchCheckSlice(benchmark::State& state) {
    const std::string bytes = engine::replay::encode(keptWin());
    std::optional<replay_check::Check> check;
    for (auto _ : state) {
        if (!check || check->advance(0)) {
            state.PauseTiming();
            check.reset();
            check.emplace(FC_CONTENT_DIR, bytes);
            state.ResumeTiming();
        }
        check->advance(256);
    }
}
BENCHMARK(BM_WatchCheckSlice)->Unit(benchmark::kMillisecond);

// One watched frame, without drawing: the playback's engine stepped with its recorded input.
void BM_WatchPlaybackFrame(benchmark::State& state) {
    const engine::replay::Replay& kept = keptWin();
    LevelDef def;
    replay_check::unplayable(FC_CONTENT_DIR, kept, def);
    std::optional<engine::Engine> e;
    std::optional<ReplayPlayer> player;
    for (auto _ : state) {
        if (!player || player->done()) {
            state.PauseTiming();
            player.reset();
            e.reset();
            e.emplace(FC_CONTENT_DIR);
            e->log().setEcho(false);
            applyLevelDef(def);
            player.emplace(*e, kept);
            state.ResumeTiming();
        }
        player->step();
    }
}
BENCHMARK(BM_WatchPlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
