// One simulated 60-second level (the balance simulator's unit of work: a fresh engine, the level
// scene, a player model tapping, no screen) beside the same level played by the game binary
// headless with the same bot (process start, content checks, offscreen screen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/PlayerModels.h"
#include "app/Register.h"
#include "app/SimulatedPlay.h"

namespace {

const char* const kLevelText =
    R"({"Level": 1, "MissionType": "SCORE", "TargetScore": 1000000, "TimePlay": 60})";
const LevelDef kLevel = {1, GameData::SCORE, 1000000, {}, 60, {0, 0}};

void BM_SimulatedLevel60s(benchmark::State& state) {
    registerAllComponents();
    int model = static_cast<int>(state.range(0)), seed = 0;
    for (auto _ : state)
        simulator::playOnce(FC_CONTENT_DIR, kLevel,
                            player_models::all().at(static_cast<size_t>(model)), ++seed);
    state.SetLabel(player_models::all().at(static_cast<size_t>(model)).name);
}
BENCHMARK(BM_SimulatedLevel60s)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_HeadlessBinaryLevel60s(benchmark::State& state) {
    const std::string cmd = std::string(FC_BINARY) +
                            " --headless --data-dir /tmp/fc-bench-level --scene MainGame "
                            "--seed 1 --bot engaged --level-def '" +
                            std::string(kLevelText) + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game binary failed");
    state.SetLabel("engaged");
}
BENCHMARK(BM_HeadlessBinaryLevel60s)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
