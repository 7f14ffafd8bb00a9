#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LevelWorld.h"
#include "MapWorld.h"
#include "PaintedScreen.h"
#include "board/GameControll.h"
#include "board/IdleHint.h"
#include "platform/components/Camera.h"
#include "platform/render/DrawList.h"

namespace {

constexpr long long kScreen = 480 * 800;

// Paints every changed frame from its changes and keeps what each frame repainted.
struct PaintMeter {
    PaintedScreen screen;
    engine::DrawList list;
    std::vector<long long> painted;

    explicit PaintMeter(engine::Engine& e) : screen(e) {
        e.drawHook = [this, &e] {
            engine::DrawList before = list;
            engine::buildDrawList(e, list);
            if (!painted.empty() && list == before) return;
            const long long was = screen.painter->pixelsPainted();
            screen.painter->paintChanges(list);
            painted.push_back(screen.painter->pixelsPainted() - was);
        };
    }
    // The share of the screen a typical frame repainted: the median, so the first frame (all
    // of it) and the one that composes the still layer do not count.
    double typicalShare() const {
        std::vector<long long> sorted = painted;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 1.0 : static_cast<double>(sorted[sorted.size() / 2]) / kScreen;
    }
    // Frames that repainted as much as the whole screen.
    long long whole() const {
        return std::count_if(painted.begin(), painted.end(),
                             [](long long p) { return p >= kScreen; });
    }
    // Frames that repainted more than a quarter of the screen.
    long long large() const {
        return std::count_if(painted.begin(), painted.end(),
                             [](long long p) { return p > kScreen / 4; });
    }
};

class SmallChangesMap : public MapWorld {};
class SmallChangesLevel : public LevelWorld {};

// The loading screen's trail moves every frame: only the trail's own area is painted again.
TEST_F(SmallChangesMap, TheLoadingTrailRepaintsItsOwnArea) {
    PaintMeter meter(engine);
    openMap();
    until(2.9);
    EXPECT_GT(meter.painted.size(), 100u);
    EXPECT_LT(meter.typicalShare(), 0.04);
    EXPECT_LE(meter.large(), 2) << "the first frame and the still layer";
}

// A level left alone: its clock text and time bar change once a second, and from five idle
// seconds on the idle hint's group pulses; only those areas are painted again.
TEST_F(SmallChangesLevel, TheRunningClockAndTheIdleHintRepaintTheirOwnAreas) {
    scoreLevel(1, 1000, 60);
    openLevel();
    untilBoard();
    until(12);  // the popup and the countdown are over
    PaintMeter meter(engine);
    const double from = engine.unscaledTime();
    until(from + 5);
    ASSERT_FALSE(board()->gameObject().GetComponent<IdleHint>()->pulsing().empty());
    EXPECT_GE(meter.painted.size(), 5u);
    EXPECT_LT(meter.typicalShare(), 0.25) << "the clock, or the hint's group of tiles";
    EXPECT_LE(meter.large(), 2) << "the first frame and the still layer";
}

// Taps across the board: tiles go, fall and settle, and the still layer under them follows,
// repainted where its tiles moved and grown by the ones that settled, never painted whole.
TEST_F(SmallChangesLevel, TapsAndFallingTilesNeverRepaintTheWholeScreen) {
    scoreLevel(1, 100000, 60);
    openLevel();
    untilBoard();
    until(12);
    PaintMeter meter(engine);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (int n = 0; n < 20; ++n) {
        GameControll* b = board();
        ASSERT_NE(b, nullptr);
        if (engine::GameObject* tile = b->keoAt((n * 5) % b->rows(), (n * 3) % b->columns()))
            tapScreen(camera->WorldToScreenPoint(tile->position()));
        until(engine.unscaledTime() + 0.6);
    }
    EXPECT_GT(meter.painted.size(), 300u);
    EXPECT_LE(meter.whole(), 2) << "the first frame and the still layer";
}

}  // namespace
