// Start-up to the first drawn frame, without a window: an engine, the start-up content check
// (every scene built in a scratch engine, every score parsed), the "Map" scene and its first
// paint (software renderer, offscreen 480x800). Clips are not synthesised: none has played yet.
// Parsed scores stay cached in the process, as within one run of the game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/LevelScenario.h"
#include "board/BoardContent.h"
#include "board/Register.h"
#include "level/Register.h"
#include "menu/Register.h"
#include "platform/ads/AdSettings.h"
#include "platform/components/Register.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/debug/Probe.h"
#include "platform/sdl/Video.h"
#include "services/Register.h"
#include "sound/Register.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    engine::registerEngineComponents();
    engine::registerProbe();
    registerBoardComponents();
    registerLevelComponents();
    registerMenuComponents();
    registerSoundComponents();
    registerServiceComponents();
    for (auto _ : state) {
        engine::Engine e(FC_CONTENT_DIR);
        e.log().setEcho(false);
        e.clock().simulate(scenario::at(10));
        engine::validateContent(e);
        checkBoardContent(e);
        engine::ads::AdSettings::Load(engine::ads::AdSettings::fileIn(FC_CONTENT_DIR));
        std::string error;
        engine::VideoOptions o;
        o.window = false;
        o.paintEveryChange = true;
        auto video = engine::Video::create(e, o, error);
        if (!video) {
            state.SkipWithError(error.c_str());
            break;
        }
        e.drawHook = [&] { video->draw(e); };
        e.LoadSceneNow("Map");
        e.step(1.0 / 60);
        benchmark::DoNotOptimize(video->framesDrawn());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
