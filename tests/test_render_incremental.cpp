#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "LevelWorld.h"
#include "PaintedScreen.h"
#include "platform/components/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/FontFile.h"

namespace {

class IncrementalPaint : public LevelWorld {
  protected:
    IncrementalPaint()
        : incremental_(std::make_unique<PaintedScreen>(engine)),
          whole_(std::make_unique<PaintedScreen>(engine)) {}

    // A tap on a tile, cell by cell across the board as a quick player would.
    void tap(int n) {
        GameControll* b = board();
        engine::Camera* camera = engine::Camera::main();
        if (!b || !camera) return;
        engine::GameObject* tile = b->keoAt((n * 5) % b->rows(), (n * 3) % b->columns());
        if (!tile) return;
        engine::Vec2 at = camera->WorldToScreenPoint(tile->position());
        engine.input().press(at);
        engine.input().release(at);
    }

    // Differing bytes between the two screens.
    long long differences() const {
        const auto size = static_cast<std::size_t>(whole_->surface->pitch) * whole_->surface->h;
        if (std::memcmp(incremental_->pixels(), whole_->pixels(), size) == 0) return 0;
        long long n = 0;
        for (std::size_t i = 0; i < size; ++i)
            n += incremental_->pixels()[i] != whole_->pixels()[i];
        return n;
    }

    std::unique_ptr<PaintedScreen> incremental_, whole_;
    engine::DrawList list_;
};

// Frame by frame through a seeded level (its popup and countdown, taps, falling tiles, the
// points and the clock), the picture painted from the changes alone is the whole repaint's:
// painted as it comes, and as a window paints, its pictures asked for before each frame (the
// still layer's are not, and go after a while).
TEST_F(IncrementalPaint, EveryFrameMatchesAWholeRepaintByteForByte) {
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "as it comes");
        incremental_ = std::make_unique<PaintedScreen>(engine);
        whole_ = std::make_unique<PaintedScreen>(engine);
        scoreLevel(3, 100000, 1000);
        engine.random().seed(7);
        long long frame = 0, changed = 0, compared = 0, firstBad = -1, bad = 0;
        engine.drawHook = [&] {
            engine::DrawList before = list_;
            engine::buildDrawList(engine, list_);
            if (frame > 0 && list_ == before) return;  // an unchanged frame is not painted
            ++changed;
            engine::sdl::Painter& painter = *incremental_->painter;
            if (prepared) painter.prepare(list_, engine::sdl::Painter::kNoRation);
            painter.paintChanges(list_);
            // Every frame of the popup and of play; a few of the countdown between.
            if (frame > 60 && frame < 420 && frame % 15 != 0) return;
            ++compared;
            whole_->painter->paint(list_);
            if (firstBad < 0 && (bad = differences()) > 0) firstBad = frame;
        };
        openLevel();
        for (frame = 0; frame < 800 && firstBad < 0; ++frame) {
            if (frame > 450 && frame % 20 == 0) tap(static_cast<int>(frame / 20));
            engine.step(1.0 / 60);
        }
        EXPECT_EQ(firstBad, -1) << bad << " bytes differ in frame " << firstBad;
        EXPECT_GT(compared, 300);
        EXPECT_GT(changed, compared) << "compared frames are changed frames";
        // And it is cheaper: most frames change a small part of the screen.
        const long long screen = 480 * 800;
        EXPECT_LT(incremental_->painter->pixelsPainted(), changed * screen / 2);
        engine.drawHook = nullptr;
    }
}

}  // namespace
