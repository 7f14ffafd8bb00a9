/*
 * Loads one-picture scenes in turn and compares how many texture bytes the video holds after each.
 * The fixture registers a scene builder per picture, opens a video without a window and sets it as
 * the engine's draw hook, so the frames run after a load are drawn. The readings depend on order:
 * the large map comes first, and later totals must no longer include it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/components/Register.h"
#include "platform/sdl/Video.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Scenes of one full-screen picture each, drawn offscreen as a window draws every change.
class SceneTextures : public EngineFixture {
  protected:
    SceneTextures() {
        engine::registerEngineComponents();
        // The builder keeps this pointer by value and runs later; that works because string
        // literals last for the whole program.
        for (const char* picture : {"map/world_map", "ui/board_bg", "Dau"})
            scenes[picture] = [picture](engine::Engine& e) {
                auto& canvas = e.CreateObject("Canvas");
                canvas.AddComponent<engine::Canvas>();
                auto& o = e.CreateObject("Picture");
                o.SetParent(&canvas);
                auto& rt = o.AddComponent<engine::RectTransform>();
                rt.anchorMin = {0, 0};
                rt.anchorMax = {1, 1};
                o.AddComponent<engine::Image>().sprite = e.resources().sprite(picture);
            };
        std::string error;
        engine::VideoOptions o;
        o.window = false;
        o.paintEveryChange = true;
        video_ = engine::Video::create(engine, o, error);
        EXPECT_TRUE(video_) << error;
        engine.drawHook = [this] { video_->draw(engine); };
    }
    size_t texturesAfterLoading(const std::string& scene) {
        engine.LoadScene(scene);
        frames(2);
        return video_->textureBytes();
    }
    std::unique_ptr<engine::Video> video_;
};

// The map's picture is megabytes: a scene that does not show it does not keep it.
TEST_F(SceneTextures, ANewSceneKeepsOnlyThePicturesItDraws) {
    const size_t map = texturesAfterLoading("map/world_map");
    const size_t tile = texturesAfterLoading("Dau");
    EXPECT_GT(map, 1000000u);
    // 480 x 800 pixels of 4 bytes are 1,536,000 bytes, so the small picture's scene holds less
    // than one canvas of pixels.
    EXPECT_LT(tile, 480u * 800 * 4) << "the map's texture is gone";
    EXPECT_GT(tile, 0u);
    const size_t board = texturesAfterLoading("ui/board_bg");
    EXPECT_LT(board, map);
    // An equal total after the board came between shows that nothing of the board is still
    // counted.
    EXPECT_EQ(texturesAfterLoading("Dau"), tile) << "the tile again, alone";
}

}  // namespace
