// Frame cost of the level's picture in the software renderer: 63 tiles and a HUD, at 480x800
// and, for the changing frame, on a phone's screen and a high-DPI phone's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Video.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/FruitKinds.h"

namespace {

// The level's picture built in code, without the game's logic. The draw hook captures this, so a
// Level must stay where it was constructed. Members are destroyed in reverse order, so video goes
// before the engine it was created from.
struct Level {
    engine::Engine e{FC_CONTENT_DIR};
    std::unique_ptr<engine::Video> video;
    engine::GameObject* tiles[63] = {};
    engine::Text* score = nullptr;

    explicit Level(int width = 480, int height = 800) {
        e.log().setEcho(false);
        e.CreateObject("Camera").AddComponent<engine::Camera>().background = {0.2f, 0.4f, 0.7f, 1};
        // Seven columns by nine rows, filled row by row from the lowest y: tile 62 is column 6,
        // row 8, at about (1.081, 1.496).
        for (int i = 0; i < 63; ++i) {
            auto& t = e.CreateObject("tile");
            t.localPosition = {-1.073f + (i % 7) * 0.359f, -1.376f + (i / 7) * 0.359f, 0};
            t.localScale = {0.38f, 0.38f, 1};
            auto& r = t.AddComponent<engine::SpriteRenderer>();
            // Six pictures in turn over seven columns: a tile's neighbours are 1 or 7 places away,
            // so no two side by side or one above the other share a picture.
            r.sprite = e.resources().sprite(fruit_kinds::kAll[static_cast<size_t>(i % 6)].picture);
            r.size = {0.72f, 0.72f};
            tiles[i] = &t;
        }
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        ui(canvas, {0, 1}, {200, 50}, {110, -40}).AddComponent<engine::Image>().sprite =
            e.resources().sprite("ui/panel");
        score = &ui(canvas, {0, 1}, {200, 50}, {110, -40}).AddComponent<engine::Text>();
        score->fontSize = 28;
        auto& bar = ui(canvas, {0.5f, 1}, {400, 40}, {0, -100}).AddComponent<engine::Image>();
        bar.sprite = e.resources().sprite("ui/timebar_fill");
        bar.type = engine::ImageType::Filled;
        bar.fillAmount = 0.7f;
        ui(canvas, {1, 1}, {64, 64}, {-50, -40}).AddComponent<engine::Image>().sprite =
            e.resources().sprite("ui/btn_pause");
        auto& timer = ui(canvas, {1, 1}, {120, 40}, {-150, -40}).AddComponent<engine::Text>();
        timer.text = "60";
        timer.fontSize = 28;
        std::string error;
        engine::VideoOptions o;
        o.window = false;
        o.paintEveryChange = true;
        o.width = width;
        o.height = height;
        video = engine::Video::create(e, o, error);
        e.drawHook = [this] { video->draw(e); };
    }
    // Makes a child of parent pinned to one anchor point, as both anchors get the same value. The
    // caller adds the Image or Text to the object returned.
    engine::GameObject& ui(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 size,
                           engine::Vec2 at) {
        auto& o = e.CreateObject("ui");
        o.SetParent(&parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.sizeDelta = size;
        rt.anchoredPosition = at;
        return o;
    }
};

// Every frame a tile moves and the score changes every third frame. Arguments: the screen, and
// 1 when the score text shrinks to fit its box (a best-fit range), as the HUD's does.
void BM_RenderChangingFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (state.range(2)) {
        level.score->bestFitMin = 14;
        level.score->bestFitMax = 28;
    }
    long long n = 0;
    for (auto _ : state) {
        // The tile count is odd, so a tile's next turn comes on a frame of the other parity and
        // undoes its last move: tile 0 goes down 0.01 at frame 0 and back up at frame 63. The
        // board does not drift however long the run is.
        level.tiles[n % 63]->localPosition.y += (n % 2 ? 0.01f : -0.01f);
        // The division is exact because n is a multiple of 3 here: frame 3 shows 10, frame 6 shows
        // 20.
        if (n % 3 == 0) level.score->text = "Score " + std::to_string(n * 10 / 3);
        level.e.step(1.0 / 60);
        ++n;
    }
    state.counters["drawn"] = static_cast<double>(level.video->framesDrawn());
}
BENCHMARK(BM_RenderChangingFrame)
    ->Args({480, 800, 0})
    ->Args({480, 800, 1})
    ->Args({390, 844, 0})
    ->Args({1170, 2532, 0})
    ->Unit(benchmark::kMillisecond);

// Nothing changes: the frame's draw list is built and compared, nothing is rasterised.
void BM_RenderStillFrame(benchmark::State& state) {
    Level level;
    // Draws the first picture before timing, so the loop compares against a frame already painted.
    level.e.step(1.0 / 60);
    for (auto _ : state) level.e.step(1.0 / 60);
    state.counters["drawn"] = static_cast<double>(level.video->framesDrawn());
}
BENCHMARK(BM_RenderStillFrame)->Unit(benchmark::kMicrosecond);

// Building the draw list alone.
void BM_BuildDrawList(benchmark::State& state) {
    Level level;
    // Declared outside the loop, so creating and freeing the list is not timed. The engine is
    // never stepped here, so the draw hook does not run.
    engine::DrawList list;
    for (auto _ : state) {
        engine::buildDrawList(level.e, list);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
