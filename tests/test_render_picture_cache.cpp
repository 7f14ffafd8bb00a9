#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "PaintedScreen.h"
#include "platform/content/Resources.h"

namespace {

// The picture cache of a software screen, asked for pictures as the painter asks for them.
class PictureCacheTest : public EngineFixture {
  protected:
    PaintedScreen screen{engine};
    engine::sdl::PictureCache& cache = screen.painter->pictures();

    // One painted frame that draws `picture` `width` pixels wide.
    void draw(const char* picture, float width) {
        SDL_Rect src;
        EXPECT_NE(cache.get(*engine.resources().sprite(picture), width, src), nullptr) << picture;
        cache.endFrame();
    }
};

size_t openFiles() {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

}  // namespace

// A backdrop zooming in makes a new width every frame: it is drawn from one raster per size
// class, and the first width stays exact for the frames that do not move.
TEST_F(PictureCacheTest, APictureThatGrowsEveryFrameKeepsOneRasterPerSizeClass) {
    draw("ui/board_bg", 300);
    const size_t first = cache.textureCount();
    for (float w = 300; w <= 600; w += 1.5f) draw("ui/board_bg", w);
    // 300 to 600 is one octave: four classes of 2^(1/4), and the exact first width.
    EXPECT_LE(cache.textureCount() - first, 5u);
    draw("ui/board_bg", 300);
    EXPECT_LE(cache.textureCount() - first, 5u) << "the first width is kept, not made again";
}

// On a renderer that scales as it draws, a picture that pops or grows during play is drawn
// from a raster made at its second size class, twice as wide, never from one narrower than
// asked: a tile popping to 1.7 times its size and back, an explosion growing two and a half times.
TEST_F(PictureCacheTest, SharedClassesMakeOneRasterForTwiceTheWidthAndNeverDrawSmaller) {
    struct Case {
        const char* picture;
        float from, to;
        size_t most;  // rasters made for the whole animation
    };
    const Case cases[] = {
        {"Dau", 100, 170, 2}, {"EF/explosionRed_0", 100, 250, 2}, {"ui/btn_home", 60, 60, 1}};
    cache.shareClasses(true);
    for (const Case& c : cases) {
        const size_t before = cache.textureCount();
        for (int step = 0; step <= 40; ++step) {
            const float t = step <= 20 ? step / 20.0f : (40 - step) / 20.0f;
            const float width = c.from + (c.to - c.from) * t;
            SDL_Rect src;
            SDL_Texture* texture = cache.get(*engine.resources().sprite(c.picture), width, src);
            ASSERT_NE(texture, nullptr) << c.picture;
            EXPECT_GE(src.w, width) << c.picture << " drawn from a narrower raster";
            EXPECT_LE(src.w, 2.4f * width) << c.picture << " drawn from too wide a raster";
            cache.endFrame();
        }
        EXPECT_LE(cache.textureCount() - before, c.most) << c.picture;
    }
}

// A new scene frees the rasters its first frame does not draw; on a GPU the small ones stay (a
// level's explosions, made again in the middle of the next level otherwise), the big go.
TEST_F(PictureCacheTest, ANewSceneKeepsOnlySmallRastersOnAGpu) {
    struct Case {
        bool shared;
        const char* picture;
        float width;
        bool kept;
    };
    const Case cases[] = {{true, "EF/explosionRed_3", 200, true},
                          {true, "ui/board_bg", 700, false},
                          {false, "EF/explosionRed_3", 200, false},
                          {false, "ui/board_bg", 700, false}};
    for (const Case& c : cases) {
        cache.shareClasses(c.shared);
        draw(c.picture, c.width);
        const size_t before = cache.textureCount();
        cache.dropAllBut({});
        EXPECT_EQ(cache.textureCount(), c.kept ? before : before - 1)
            << c.picture << (c.shared ? " on a GPU" : " in software");
        cache.dropAllBut({});
        cache.shareClasses(false);
        cache.dropAllBut({});
    }
}

TEST_F(PictureCacheTest, RastersOfPastFramesGoOnceTheBudgetIsPassed) {
    const std::size_t budget = cache.budget();
    const char* pictures[] = {"ui/board_bg", "ui/loading_bg", "map/world_map", "ui/popup"};
    for (int round = 0; round < 6; ++round)
        for (const char* p : pictures) {
            draw(p, 480.0f + 60 * round);
            EXPECT_LE(cache.textureBytes(), budget) << p << " at round " << round;
        }
    EXPECT_GT(cache.textureBytes(), 0u) << "the picture of the last frame stays";
}

// A popup's picture, or an explosion's sizes, stayed until the scene changed: a few megabytes
// in a level. What the frames draw stays.
TEST_F(PictureCacheTest, ARasterNotDrawnForAWhileGoesWhatIsDrawnStays) {
    draw("ui/popup", 256);
    draw("ui/board_bg", 400);
    const std::size_t held = cache.textureBytes();
    for (long long f = 0; f < engine::sdl::PictureCache::kKeptFrames - 1; ++f)
        draw("ui/board_bg", 400);
    EXPECT_EQ(cache.textureBytes(), held) << "kept for a while";
    draw("ui/board_bg", 400);
    draw("ui/board_bg", 400);
    EXPECT_EQ(cache.textureCount(), 1u) << "the drawn picture's";
    EXPECT_LT(cache.textureBytes(), held);
    draw("ui/popup", 256);
    EXPECT_EQ(cache.textureCount(), 2u) << "made again when drawn again";
}

// Resizing a window through many sizes kept every size's pictures and fonts: 1.33 GB and 130
// open files after 120 sizes.
TEST_F(PictureCacheTest, ANewScreenSizeKeepsOnlyItsOwnPicturesAndTexts) {
    const size_t files = openFiles();
    for (int i = 0; i < 20; ++i) {
        const int w = 400 + 37 * i, h = 700 + 53 * i;
        cache.setScreen(w, h);
        screen.painter->texts().setScreen(w, h);
        draw("ui/board_bg", w * 0.8f);
        draw("ui/panel", w * 0.3f);
        engine::sdl::TextKey text{"Score 1234", 12 + i, false, engine::HAlign::Left, 0};
        EXPECT_NE(screen.painter->texts().get(text), nullptr);
    }
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(screen.painter->texts().size(), 1u);
    EXPECT_EQ(openFiles(), files) << "the font file is read once, its sizes opened from memory";
}

// Fitting a text to its box opens a font size for each size it tries: 2.6 MB of faces in a
// level. A text drawn again is its texture, which needs no font; a few sizes stay open for the
// next fit.
TEST_F(PictureCacheTest, FontSizesNotUsedForAWhileAreClosed) {
    engine::sdl::TextCache& texts = screen.painter->texts();
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Text;
    item.text = "Target: 1670";
    item.style.bestFitMin = 8;
    item.style.bestFitMax = 80;
    item.dst = {0, 0, 200, 40};
    const int size = texts.fit(item).size;
    ASSERT_GT(size, 8);
    EXPECT_GT(texts.fontCount(), 2u) << "the fit tried several sizes";
    const engine::sdl::TextKey key{item.text, size, false, engine::HAlign::Left, 0};
    for (int f = 0; f < 40; ++f) {
        EXPECT_NE(texts.get(key), nullptr);
        texts.endFrame();
    }
    EXPECT_EQ(texts.fontCount(), 8u) << "the sizes used last stay open";
    EXPECT_NE(texts.get(key), nullptr) << "the text's texture stays";
    item.dst.w = 120;
    EXPECT_LT(texts.fit(item).size, size) << "sizes open again when asked for";
}

// A backdrop covering an 8192x1 screen would be 8192 pixels wide and 13653 tall.
TEST_F(PictureCacheTest, NoPictureHoldsMoreThanAFewScreensOfPixels) {
    cache.setScreen(8192, 1);
    draw("ui/loading_bg", 8192);
    EXPECT_LE(cache.textureBytes(), 6u * 8192 * 4 + 4096);
    cache.setScreen(3840, 100);
    draw("ui/loading_bg", 3840);
    EXPECT_LE(cache.textureBytes(), 6u * 3840 * 100 * 4 + 4096);
}

namespace {
long long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string key; in >> key;) {
        long long kib = 0;
        if (key == field && in >> kib) return kib;
    }
    return 0;
}
}  // namespace

// Painting the backdrop that covers an 8192x1 screen made a scaled copy (and the software
// renderer a buffer) 8192x13653 pixels: 1.3 GB for one pixel row.
TEST(PaintCover, ABackdropCoveringAVeryLongScreenIsPaintedWithoutAScreenfulOfIt) {
    engine::Engine e(FC_CONTENT_DIR);
    e.log().setEcho(false);
    e.setScreenSize(8192, 1);
    PaintedScreen screen(e);
    engine::DrawList list;
    list.screenWidth = 8192;
    list.screenHeight = 1;
    list.canvasArea = {0, 0, 8192, 1};
    engine::DrawItem cover;
    cover.sprite = e.resources().sprite("ui/loading_bg");
    cover.dst = {0, 0, 8192, 1};
    cover.fill.coverScreen = true;
    list.items.push_back(cover);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long long before = statusKiB("VmRSS:");
    screen.painter->paint(list);
    EXPECT_LT(statusKiB("VmHWM:") - before, 64 * 1024) << "KiB at the peak of one paint";
    EXPECT_NE(screen.pixels()[0] | screen.pixels()[1] | screen.pixels()[2], 0) << "painted";
}
