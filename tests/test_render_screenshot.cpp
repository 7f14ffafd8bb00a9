/*
 * Draws one scene without a window and checks the pixels read back, the count of drawn frames and
 * the size of the textures. A test calls open() first: it builds the engine and video, runs one
 * frame and copies its pixels into the fixture. After that at() turns a canvas point into a screen
 * point through the viewport, screen() picks the pixel from the copy, and near() compares it with
 * a wanted colour. The copy is not refreshed by later steps, so the pixel checks see the frame
 * that open() drew.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/Register.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Video.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The RenderCheck scene drawn offscreen at a given screen size.
class RenderCheck : public ::testing::Test {
  protected:
    // The hook is set before the step, so that one frame is drawn before readFrame copies it. A
    // failed ASSERT here leaves open() only, not the test that called it.
    void open(int width, int height) {
        engine::registerEngineComponents();
        engine_ = std::make_unique<engine::Engine>(FC_CONTENT_DIR);
        engine_->log().setEcho(false);
        std::string error;
        engine::VideoOptions o;
        o.window = false;
        o.width = width;
        o.height = height;
        video_ = engine::Video::create(*engine_, o, error);
        ASSERT_TRUE(video_) << error;
        engine_->drawHook = [this] { video_->draw(*engine_); };
        engine_->LoadSceneNow("RenderCheck");
        engine_->step(1.0 / 60);
        ASSERT_TRUE(video_->readFrame(rgb_, w_, h_));
        if (const char* dir = std::getenv("FC_SCREENSHOT_DIR"))
            video_->screenshot(std::string(dir) + "/RenderCheck_" + std::to_string(width) + "x" +
                                   std::to_string(height) + ".png",
                               error);
    }
    // The colour at a canvas point (480x800, origin top left).
    Rgb at(float cx, float cy) const {
        engine::Vec2 s = engine_->viewport().toScreen({cx, cy});
        return screen(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Rgb screen(int x, int y) const {
        // Rows follow each other from the top, 3 bytes a pixel: at width 480, pixel (20, 700)
        // starts at (700 * 480 + 20) * 3 = 1008060. The point must lie on the screen, as the index
        // is not checked.
        size_t i = (static_cast<size_t>(y) * w_ + x) * 3;
        return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
    }
    // Each channel may be off by up to 23: a wanted red of 0x2a (42) accepts 19 to 65.
    static bool near(Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 24 && std::abs(c.g - want.g) < 24 &&
               std::abs(c.b - want.b) < 24;
    }

    // Declared before the video so that it is destroyed after it: the video was created with this
    // engine.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Video> video_;
    std::vector<unsigned char> rgb_;
    int w_ = 0, h_ = 0;
};

const Rgb kBackground{0x2a, 0x6f, 0xb0}, kRed{0xe0, 0x20, 0x20}, kGreen{0x20, 0xc0, 0x40},
    kPanelColour{0xf0, 0xe0, 0xa0}, kBlack{0, 0, 0};

TEST_F(RenderCheck, DrawsWorldBySortingOrderThenUiAboveIt) {
    open(480, 800);
    EXPECT_EQ(w_, 480);
    EXPECT_EQ(h_, 800);
    // Points are in canvas units and go through at(), so they do not depend on the screen's size.
    struct Probe {
        const char* what;
        float x, y;
        Rgb want;
    } probes[] = {
        {"camera background", 20, 700, kBackground},
        {"red square alone", 180, 300, kRed},
        {"green (higher order, created first) over red", 250, 230, kGreen},
        {"UI panel over the red square", 300, 290, kPanelColour},
    };
    for (const Probe& p : probes) {
        Rgb c = at(p.x, p.y);
        EXPECT_TRUE(near(c, p.want)) << p.what << ": got " << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(RenderCheck, AWideScreenIsFilledToItsSidesAndTheUiAnchorsToItsEdges) {
    open(1000, 800);
    EXPECT_EQ(w_, 1000);
    // Where a letterbox had black bars, the world's background goes on.
    for (int x : {0, 100, 900, 999}) {
        EXPECT_FALSE(near(screen(x, 400), kBlack)) << x;
        EXPECT_TRUE(near(screen(x, 700), kBackground)) << x;
    }
    // The world stays centred on the 480x800 reference ...
    EXPECT_TRUE(near(at(180, 300), kRed));
    EXPECT_TRUE(near(at(20, 700), kBackground));
    // ... and the panel anchored to the top right corner sits at the screen's corner.
    EXPECT_TRUE(near(screen(990, 210), kPanelColour));
    EXPECT_TRUE(near(screen(810, 290), kPanelColour));
    // The reference is centred, 260 pixels in from the left, so canvas x 470 is screen x 730:
    // where the panel would be had it stayed with the reference.
    EXPECT_FALSE(near(at(470, 210), kPanelColour));
}

TEST_F(RenderCheck, AStillFrameIsNotDrawnAgainAndAChangeIs) {
    open(480, 800);
    long long drawn = video_->framesDrawn();
    engine_->step(1.0 / 60);
    EXPECT_EQ(video_->framesDrawn(), drawn);
    // The field is written directly, with no call to announce it, so the next step has to find the
    // change by itself.
    engine_->FindPath("RedSquare")->localPosition.x += 0.25f;
    engine_->step(1.0 / 60);
    EXPECT_EQ(video_->framesDrawn(), drawn + 1);
}

TEST_F(RenderCheck, PicturesAndTextAreRasterisedAtTheScreensOwnPixelSize) {
    open(480, 800);
    size_t reference = video_->textureBytes();
    // open() replaces the engine before the video, so the old video goes first, while its engine
    // still exists.
    video_.reset();
    open(1170, 2532);  // a high-DPI phone: 2.4375 screen pixels per canvas pixel
    float scale = engine_->viewport().scale;
    ASSERT_NEAR(scale, 2.4375f, 1e-4);
    // Art rasterised for the 480x800 reference and stretched would keep the same textures;
    // rasterised for the screen, they hold about scale^2 as many pixels (sizes go in steps).
    double ratio = static_cast<double>(video_->textureBytes()) / static_cast<double>(reference);
    // The scale squared is about 5.94, so the ratio must lie between about 4.16 and 8.91; textures
    // kept at the reference size would give about 1.
    EXPECT_GT(ratio, 0.7 * scale * scale);
    EXPECT_LT(ratio, 1.5 * scale * scale);
    engine::DrawList list;
    engine::buildDrawList(*engine_, list);
    bool title = false;
    for (const engine::DrawItem& item : list.items)
        if (item.text == "Render check") {
            title = true;
            // 36 * 2.4375 gives a font size of 87.75 in the draw list.
            EXPECT_FLOAT_EQ(item.style.fontSize, 36 * scale) << "glyphs set at screen pixels";
        }
    EXPECT_TRUE(title);
}

TEST_F(RenderCheck, CaptureIsAnRgbTextureOfTheScreenSize) {
    open(600, 900);
    int id = video_->captureScreen();
    ASSERT_NE(id, 0);
    int w = 0, h = 0;
    ASSERT_TRUE(video_->textureSize(id, w, h));
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 900);
}

}  // namespace
