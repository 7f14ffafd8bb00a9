#include <benchmark/benchmark.h>

#include "app/LevelScenario.h"
#include "board/GameControll.h"
#include "level/MainGame.h"
#include "platform/Api.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace {

// A level scene with just the board: no drawing, the clock on simulated time.
struct BoardScene {
    engine::Engine e{FC_CONTENT_DIR};
    GameControll* board = nullptr;
    explicit BoardScene(int seconds) {
        scenario::Setup setup;
        setup.level = scenario::scoreLevel(1, 0, seconds);
        scenario::prepare(e, setup);
        e.CreateObject("Main Camera").AddComponent<engine::Camera>();
        MainGame::PrepareLevel();
        board = &e.CreateObject("Level").AddComponent<GameControll>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60);
    }
};

// One frame of play: 63 tiles in motion and about 90 clock checks waiting.
void BM_BoardFrame(benchmark::State& state) {
    BoardScene s(1000000);  // the level never ends while measured
    s.frames(100);
    std::vector<engine::GameObject*> tiles;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) tiles.push_back(s.board->keoAt(r, c));
    for (auto _ : state) {
        for (auto* t : tiles) t->localPosition.y += 0.15f;  // so that every tile keeps moving
        s.e.step(1.0 / 60);
    }
    state.counters["routines"] = static_cast<double>(s.e.routineCount());
    state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

// A whole 60-second level without taps or drawing, from the build to the end.
void BM_BoardLevel60s(benchmark::State& state) {
    for (auto _ : state) {
        BoardScene s(60);
        while (!GameControll::isGameOver()) s.frames(1);
    }
}
BENCHMARK(BM_BoardLevel60s)->Unit(benchmark::kMillisecond);

}  // namespace
