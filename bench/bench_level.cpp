// Frame cost of the level scene as it ships: the board in play under its HUD and time bar, and
// the result panel refreshing every frame. Each without drawing, painting only the changes, and
// repainting every changed frame whole (software renderer, offscreen 480x800), so the logic and
// the drawing can be told apart. Then the memory of a long session on large screens.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/LevelScenario.h"
#include "board/GameControll.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"
#include "state/GameData.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kTapEvery = 24;  // frames: a tap every 0.4 s, as a quick player

struct LevelBench {
    engine::Engine e{FC_CONTENT_DIR};
    std::unique_ptr<engine::Video> video;
    long long frame = 0;

    enum Draw { None = 0, Changes = 1, Whole = 2 };

    explicit LevelBench(long long draw, int width = 480, int height = 800) {
        scenario::Setup setup;
        setup.level = scenario::scoreLevel(3, 1000, 100000);  // never ends while measured
        setup.seed = 7;
        scenario::prepare(e, setup);
        if (draw != None) {
            std::string error;
            engine::VideoOptions o;
            o.window = false;
            o.paintEveryChange = true;
            o.paintChangesOnly = draw == Changes;
            o.width = width;
            o.height = height;
            video = engine::Video::create(e, o, error);
            if (video) e.drawHook = [this] { video->draw(e); };
        }
        e.LoadSceneNow("MainGame");
        while (e.unscaledTime() < 10) step(false);  // popup, countdown, tiles settled
    }

    GameControll* board() const { return e.FindObjectOfType<GameControll>(); }

    // One frame; every kTapEvery frames a press on a tile, cell by cell across the board.
    void step(bool tap) {
        ++frame;
        if (tap && frame % kTapEvery == 0) press(static_cast<int>(frame / kTapEvery));
        e.step(kFrame);
    }

    void press(int n) {
        GameControll* b = board();
        auto* camera = engine::Camera::main();
        if (!b || !camera) return;
        engine::GameObject* tile = b->keoAt((n * 5) % b->rows(), (n * 3) % b->columns());
        if (!tile) return;
        engine::Vec2 at = camera->WorldToScreenPoint(tile->position());
        e.input().press(at);
        e.input().release(at);
    }

    void report(benchmark::State& state) const {
        state.counters["routines"] = static_cast<double>(e.routineCount());
        state.counters["objects"] = static_cast<double>(e.objects().size());
        if (!video) return;
        state.counters["drawn"] = static_cast<double>(video->framesDrawn());
        // The share of the screen a drawn frame repainted, on average.
        const double screen = static_cast<double>(e.screenWidth()) * e.screenHeight();
        state.counters["painted_share"] =
            static_cast<double>(video->pixelsPainted()) / screen / video->framesDrawn();
    }
};

// The board in play: taps, removals, falling tiles, points counting up, the clock checks
// (about 90 routines in flight), the HUD texts and the draining time bar.
void BM_LevelPlayFrame(benchmark::State& state) {
    LevelBench level(state.range(0), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(2)));
    for (auto _ : state) level.step(true);
    level.report(state);
}
BENCHMARK(BM_LevelPlayFrame)
    ->Args({0, 480, 800})
    ->Args({1, 480, 800})
    ->Args({2, 480, 800})
    ->Args({1, 1170, 2532})
    ->ArgNames({"drawn", "w", "h"})
    ->Unit(benchmark::kMicrosecond);

// The result panel over the board, the level judged once and the background filled in.
void BM_LevelResultFrame(benchmark::State& state) {
    LevelBench level(state.range(0));
    level.board()->EndLevel();
    for (int i = 0; i < 120; ++i) level.step(false);
    for (auto _ : state) level.step(false);
    level.report(state);
}
BENCHMARK(BM_LevelResultFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("drawn")
    ->Unit(benchmark::kMicrosecond);

// Resident memory of this process in MiB (Linux).
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096 / (1 << 20);
}

// Ten minutes of play on a large screen, every change painted as a window paints it: the
// memory after ten minutes beside the memory after one (the pictures kept, and the process).
void BM_LevelLongSession(benchmark::State& state) {
    LevelBench level(LevelBench::Changes, static_cast<int>(state.range(0)),
                     static_cast<int>(state.range(1)));
    double pictures1 = 0, resident1 = 0, pictures10 = 0, resident10 = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60 * 60; ++i) level.step(true);
        pictures1 = static_cast<double>(level.video->textureBytes()) / (1 << 20);
        resident1 = residentMiB();
        for (int i = 0; i < 9 * 60 * 60; ++i) level.step(true);
        pictures10 = static_cast<double>(level.video->textureBytes()) / (1 << 20);
        resident10 = residentMiB();
    }
    state.counters["pictures_1min_MiB"] = pictures1;
    state.counters["pictures_10min_MiB"] = pictures10;
    state.counters["rss_1min_MiB"] = resident1;
    state.counters["rss_10min_MiB"] = resident10;
    state.counters["rss_growth"] = resident10 / resident1;
    level.report(state);
}
BENCHMARK(BM_LevelLongSession)
    ->Args({1170, 2532})
    ->Args({2160, 3840})
    ->ArgNames({"w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
