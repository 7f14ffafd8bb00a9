/*
 * Runs the map and level scenes on an offscreen video of six sizes and checks UI rectangles in
 * canvas units, hit tests, and pixels read back from the drawn frame. The fixtures open the screen
 * in their constructors, and from then on the hook that OffscreenScreen installs draws the
 * engine's frames at that size. Expected positions are derived from the viewport's visible
 * rectangle, so one set of checks serves all the sizes. blackEdge has to read a frame before pixel
 * can return anything of it. Two plain tests at the end cover who may size a window and the
 * --resolution option of a headless run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "LevelWorld.h"
#include "MapWorld.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider2D.h"
#include "platform/components/Physics2D.h"
#include "platform/core/ScreenRequest.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Video.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiHit.h"
#include "state/GameData.h"

// The game on screens of every shape: phones of 19.5:9, landscape windows, a tablet and a
// high-DPI phone. The 480x800 layout stays the centre, backdrops cover the whole screen (no
// letterbox bars), the HUD sits at the edges it belongs to and every tap lands where it is aimed.
namespace {

using engine::Rect;
using engine::Vec2;

struct Shape {
    int w, h;
};

// Gives each instance its size as a name, such as 390x844. gtest takes only letters, digits and
// underscores here and wants the names unique, so no size may stand twice in kShapes.
std::string nameOf(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// 480x800 is the reference itself, with a ratio of 0.6. 390x844 and 1170x2532 (about 0.46) are
// narrower and show extra height; 800x480, 1920x1080 and 768x1024 (0.75) are wider and show extra
// width.
const Shape kShapes[] = {{480, 800},   {390, 844},   {800, 480},
                         {1920, 1080}, {1170, 2532}, {768, 1024}};

// An offscreen screen of one shape, drawn by the engine every frame.
class OffscreenScreen {
  public:
    // A failed ASSERT_TRUE returns from here, so the hook is not installed without a video to draw
    // on. A hook already present runs first. The new one holds this object and the engine by
    // address, so close must be called before either goes.
    void open(engine::Engine& e, Shape shape) {
        engine::VideoOptions o;
        o.window = false;
        o.width = shape.w;
        o.height = shape.h;
        std::string error;
        video_ = engine::Video::create(e, o, error);
        ASSERT_TRUE(video_) << error;
        auto before = e.drawHook;
        e.drawHook = [this, &e, before] {
            if (before) before();
            video_->draw(e);
        };
    }
    // The hook is removed first because it dereferences video_. It is cleared altogether, the
    // earlier hook included, so close belongs at the end of a fixture's life.
    void close(engine::Engine& e) {
        e.drawHook = nullptr;
        video_.reset();
    }
    engine::Video& video() { return *video_; }

    struct Rgb {
        int r, g, b;
    };
    // A pixel of the frame last read by blackEdge.
    Rgb pixel(int x, int y) const {
        // Until a frame has been read w_ and h_ are 0, so every coordinate ends here.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return {-1, -1, -1};
        // Three bytes a pixel, row after row from the top: at a width of 480, pixel (2, 1) starts
        // at byte (1 * 480 + 2) * 3 = 1446.
        const unsigned char* p = &rgb_[(static_cast<size_t>(y) * w_ + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // Reads the frame as drawn. The first edge line of it (top or bottom row, left or right
    // column, or one of the two next to them) that is black all along, as a letterbox bar would
    // be; "" when none.
    std::string blackEdge() {
        // A failed read gives a text that is not empty, so a test that expects "" fails instead of
        // passing without a picture.
        if (!video_->readFrame(rgb_, w_, h_)) return "(no frame)";
        const int w = w_, h = h_;
        // Near black counts as well: (7, 7, 7) is dark, (8, 0, 0) is not.
        auto dark = [&](int x, int y) {
            Rgb c = pixel(x, y);
            return c.r < 8 && c.g < 8 && c.b < 8;
        };
        // i = 0 is the outermost line of each side. A flag starts true and a single pixel that is
        // not dark clears it. With a height of 800 the bottom rows tested are 799, 798 and 797.
        for (int i = 0; i < 3; ++i) {
            bool top = true, bottom = true, left = true, right = true;
            for (int x = 0; x < w; ++x) {
                top = top && dark(x, i);
                bottom = bottom && dark(x, h - 1 - i);
            }
            for (int y = 0; y < h; ++y) {
                left = left && dark(i, y);
                right = right && dark(w - 1 - i, y);
            }
            if (top || bottom || left || right)
                return std::string(top      ? "top"
                                   : bottom ? "bottom"
                                   : left   ? "left"
                                            : "right") +
                       " line " + std::to_string(i);
        }
        return "";
    }

  private:
    std::unique_ptr<engine::Video> video_;
    std::vector<unsigned char> rgb_;
    int w_ = 0, h_ = 0;
};

// Allows 0.01 for float rounding in the layout. EXPECT rather than ASSERT lets one call report
// every field that differs.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
    EXPECT_NEAR(got.w, want.w, 0.01) << what;
    EXPECT_NEAR(got.h, want.h, 0.01) << what;
}

void expectPoint(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
}

// The "Map" scene on one shape of screen.
class MapShapes : public MapWorld, public ::testing::WithParamInterface<Shape> {
  protected:
    MapShapes() { screen.open(engine, GetParam()); }
    // Runs before the screen member and the MapWorld base are destroyed, so the hook that points
    // at the screen is gone before either of them.
    ~MapShapes() override { screen.close(engine); }

    Rect rectOf(const std::string& path) { return engine::rectTransformOf(at(path)).rect(); }
    const Rect& visible() const { return engine.viewport().visible; }
    // The button a finger at the centre of the object on screen would press, by path.
    std::string buttonAt(const std::string& path) {
        // The centre goes to screen pixels and back to canvas units before the hit test, so the
        // two conversions must undo each other for the right button to be found. Nothing is
        // pressed; the button is only named.
        Vec2 screenPoint = engine.viewport().toScreen(rectOf(path).center());
        engine::UiHit hit = engine::hitTestUi(engine, engine.viewport().toCanvas(screenPoint));
        return hit.button ? hit.button->gameObject().path() : "(none)";
    }
    // If something else takes the hit, the failure shows the path of that button, or "(none)".
    void expectPressable(const std::vector<std::string>& paths) {
        for (const std::string& p : paths) EXPECT_EQ(buttonAt(p), p);
    }

    OffscreenScreen screen;
};

TEST_P(MapShapes, TheCanvasIsTheWholeScreenWithTheReferenceAtItsCentre) {
    const engine::Viewport& vp = engine.viewport();
    Shape s = GetParam();
    // The whole screen in canvas units, with the 480x800 reference fitted and centred in it.
    expectPoint(vp.toScreen({vp.visible.x, vp.visible.y}), {0, 0}, "top left");
    expectPoint(vp.toScreen({vp.visible.x + vp.visible.w, vp.visible.y + vp.visible.h}),
                {static_cast<float>(s.w), static_cast<float>(s.h)}, "bottom right");
    expectPoint(vp.toScreen({240, 400}), {s.w / 2.0f, s.h / 2.0f}, "reference centre");
    // On 390x844 the scale is min(390 / 480, 844 / 800) = 0.8125, which makes the visible area 480
    // wide and about 1038.8 high. On 800x480 it is 0.6, giving about 1333.3 by 800.
    EXPECT_GE(vp.visible.w, 480 - 0.01f);
    EXPECT_GE(vp.visible.h, 800 - 0.01f);
    EXPECT_TRUE(std::abs(vp.visible.w - 480) < 0.01f || std::abs(vp.visible.h - 800) < 0.01f)
        << "the reference fits exactly one way";
}

TEST_P(MapShapes, MenuFillsTheScreenAnchorsItsCornersAndTakesTapsWhereAimed) {
    openMenu();
    EXPECT_EQ(screen.blackEdge(), "");
    // Canvas (0, 0) is the corner of the centred reference, not of the screen, so v.x and v.y are
    // zero or negative: on 800x480 v.x is about -426.7. Anything anchored to an edge has to be
    // measured from v.
    const Rect& v = visible();
    float right = v.x + v.w, bottom = v.y + v.h;
    expectRect(rectOf("Canvas/Menu/Background"), v, "background");
    // The 14 units are the margin and 140 is the width: on 480x800 x is 480 - 14 - 140 = 326.
    expectRect(rectOf("Canvas/Gold"), {right - 14 - 140, v.y + 14, 140, 50}, "gold, top right");
    expectPoint(rectOf("Canvas/Menu/Leaderboard").center(), {v.x + 44, v.y + 44},
                "leaderboard, top left");
    EXPECT_NEAR(rectOf("Canvas/Menu/Logo").y, v.y + 40, 0.01) << "logo, from the top";
    EXPECT_NEAR(rectOf("Canvas/City").y + 60, bottom - 72, 0.01) << "tip bar, from the bottom";
    expectPoint(rectOf("Canvas/Menu/Play").center(), {240, 430}, "play stays centred");
    expectPressable({"Canvas/Menu/Leaderboard", "Canvas/Menu/Sound", "Canvas/Menu/FreeGold",
                     "Canvas/Menu/Video", "Canvas/Menu/Play"});
    tap("Canvas/Menu/Play");
    EXPECT_TRUE(shown("Canvas/WorldMap"));
}

TEST_P(MapShapes, WorldMapIsACentredStripBetweenSidesThatReachTheEdges) {
    openWorldMap();
    ASSERT_TRUE(shown("Canvas/WorldMap"));
    until(engine.unscaledTime() + 0.5);
    EXPECT_EQ(screen.blackEdge(), "");
    const Rect& v = visible();
    Rect content = rectOf("Canvas/WorldMap/Scroll/Content");
    EXPECT_NEAR(content.x, 0, 0.01) << "the map keeps the reference's 480 columns";
    EXPECT_NEAR(content.w, 480, 0.01);
    Rect header = rectOf("Canvas/WorldMap/Header"), footer = rectOf("Canvas/WorldMap/Footer");
    expectRect(header, {v.x, v.y, v.w, header.h}, "header, along the top");
    expectRect(footer, {v.x, v.y + v.h - footer.h, v.w, footer.h}, "footer, along the bottom");
    // The height is what header and footer leave over, so the three parts fill the visible height
    // without a gap or an overlap.
    expectRect(rectOf("Canvas/WorldMap/Scroll"),
               {v.x, header.y + header.h, v.w, footer.y - header.y - header.h},
               "scroll view, all the screen between them");
    expectRect(rectOf("Canvas/WorldMap/Home"), {v.x + 12, v.y + 12, 64, 64}, "home, top left");
    EXPECT_NEAR(rectOf("Canvas/WorldMap/Scrollbar").x + 10, v.x + v.w - 6, 0.01)
        << "scroll bar, on the right edge";
    expectPressable({"Canvas/WorldMap/Home", card(1)});
    tap(card(1));
    ASSERT_TRUE(shown("Canvas/Shop"));
    until(engine.unscaledTime() + 0.5);
    EXPECT_EQ(screen.blackEdge(), "");
    expectRect(rectOf("Canvas/Shop/Dim"), v, "shop dimmer");
    expectPoint(rectOf("Canvas/Shop/Panel").center(), {240, 390}, "shop panel stays centred");
    expectPressable({"Canvas/Shop/Panel/X2", "Canvas/Shop/Panel/Time", "Canvas/Shop/Panel/Close",
                     "Canvas/Shop/Panel/Play"});
    // expectPressable only names the buttons. This tap also has to set the flag in GameData, which
    // shows that the button's action ran.
    tap("Canvas/Shop/Panel/X2");
    EXPECT_TRUE(GameData::X2()) << "the booster was bought by a tap on it";
}

// Runs each MapShapes test once for every entry of kShapes.
INSTANTIATE_TEST_SUITE_P(Screens, MapShapes, ::testing::ValuesIn(kShapes), nameOf);

// The level scene on one shape of screen, with taps through the screen.
class LevelShapes : public LevelWorld, public ::testing::WithParamInterface<Shape> {
  protected:
    // The UI events are installed before the level opens because these tests press through the
    // engine's input instead of calling a button directly.
    LevelShapes() {
        engine::installUiEvents(engine);
        screen.open(engine, GetParam());
        scoreLevel(1, 700, 20);
        openLevel();
    }
    ~LevelShapes() override { screen.close(engine); }

    Rect rectOf(const std::string& path) { return engine::rectTransformOf(at(path)).rect(); }
    // The drawn rectangle of the world's backdrop, in screen pixels.
    Rect backdrop() {
        // Builds a list of its own without drawing it and takes the first item with that sprite
        // name. A default rectangle comes back when there is none, which fails the cover check in
        // the test.
        engine::DrawList list;
        engine::buildDrawList(engine, list);
        for (const engine::DrawItem& item : list.items)
            if (item.sprite && item.sprite->name == "ui/loading_bg") return item.dst;
        return {};
    }
    // Takes screen pixels, not canvas units. Press and release fall in separate frames, so the
    // game sees the finger down for one frame before it lifts.
    void tapScreen(Vec2 p) {
        engine.input().press(p);
        frames(1);
        engine.input().release(p);
        frames(1);
    }
    void tapObject(const std::string& path) {
        tapScreen(engine.viewport().toScreen(rectOf(path).center()));
    }

    OffscreenScreen screen;
};

TEST_P(LevelShapes, HudSitsAtTheTopAndPanelsStayCentred) {
    // blackEdge reads back what was drawn, so frames have to run first.
    frames(2);
    EXPECT_EQ(screen.blackEdge(), "");
    Rect b = backdrop();
    const float e = 0.01f;  // of a pixel
    // The picture may hang over the edges, since it keeps its 0.6 ratio: to cover a height of 844
    // it must be 506.4 wide, more than the 390 of that screen.
    EXPECT_TRUE(b.x <= e && b.y <= e && b.x + b.w >= GetParam().w - e &&
                b.y + b.h >= GetParam().h - e)
        << "the backdrop covers the screen: " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    EXPECT_NEAR(b.w / b.h, 0.6, 1e-3) << "at its own shape";
    const Rect& v = engine.viewport().visible;
    // x stays on the reference's columns while y follows the top edge. On 390x844 v.y is about
    // -119.4, which puts the centre of the pause button near -83.4.
    expectPoint(rectOf("Canvas/HUD/BtnPause").center(), {440, v.y + 36}, "pause, at the top");
    expectPoint(rectOf("Canvas/HUD/Ribbon").center(), {240, v.y + 39}, "level ribbon");
    expectPoint(rectOf("Canvas/HUD/ScorePanel").center(), {123, v.y + 162}, "score");
    expectPoint(rectOf("Canvas/HUD/MissionPanel").center(), {355, v.y + 162}, "mission");
    Rect sky = rectOf("Canvas/HUD/SkyCover");
    EXPECT_NEAR(sky.y + sky.h, 200, 0.01) << "the sky hides falling tiles down to the board";
    EXPECT_LE(sky.y, v.y) << "and from the very top";
    // The sky over the top of the board is the level's backdrop itself: no seam where it ends.
    int seam = static_cast<int>(engine.viewport().toScreen({0, 200}).y);
    // Compares rows just above and below the seam near both side edges. pixel uses the frame that
    // blackEdge fetched at the start of this test, so that call must stay ahead of this loop. On
    // 390x844 the seam is at 422 - 200 * 0.8125 = 259.5, cut to row 259.
    for (int x : {2, GetParam().w - 3}) {
        OffscreenScreen::Rgb above = screen.pixel(x, seam - 2), below = screen.pixel(x, seam + 2);
        // Ten levels of 255 leave room for the picture's own change of colour over four rows.
        EXPECT_NEAR(above.r, below.r, 10) << "x " << x;
        EXPECT_NEAR(above.g, below.g, 10) << "x " << x;
        EXPECT_NEAR(above.b, below.b, 10) << "x " << x;
    }
    expectRect(rectOf("Canvas/panelGray"), v, "dimmer");
    expectRect(rectOf("Canvas/PanelPause"), v, "pause curtain");
    expectPoint(rectOf("Canvas/PanelGameOver/BG_GameOver").center(), {240, 400}, "result box");
    expectPoint(rectOf("Canvas/PanelPause/Box").center(), {240, 405}, "pause box");
    expectPoint(rectOf("Canvas/p").center(), {240, 340}, "mission popup");
    expectPoint(rectOf("Canvas/txtStart").center(), {240, 527}, "countdown");
}

TEST_P(LevelShapes, EveryCellIsHitWhereItIsDrawnAndATapReachesTheBoard) {
    untilBoard();
    if (shown("Canvas/help")) tapObject("Canvas/help");  // the first level's help card
    ASSERT_FALSE(shown("Canvas/help"));
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(screen.blackEdge(), "");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (int r = 0; r < board()->rows(); ++r)
        for (int c = 0; c < board()->columns(); ++c) {
            engine::GameObject* tile = board()->keoAt(r, c);
            ASSERT_NE(tile, nullptr);
            // Takes the tile's position to the screen and back to the world, then asks physics
            // what lies there. The collider found must be the tile's own, so no neighbour may
            // cover its centre.
            Vec2 screenPoint = camera->WorldToScreenPoint(tile->position());
            engine::Collider2D* hit =
                engine::Physics2D::OverlapPoint(camera->ScreenToWorldPoint(screenPoint).xy());
            ASSERT_NE(hit, nullptr) << r << "," << c;
            EXPECT_EQ(&hit->gameObject(), tile) << r << "," << c;
        }
    // The loop above asked physics directly; this tap goes through the engine's input, and the
    // game itself has to pick the tile.
    engine::GameObject* tile = board()->keoAt(4, 3);
    tapScreen(camera->WorldToScreenPoint(tile->position()));
    EXPECT_EQ(GameData::TargetCombo().get(), tile) << "the middle tile was tapped";
}

TEST_P(LevelShapes, ResultAndItsCaptureFillTheScreenWithoutBars) {
    untilBoard();
    endLevel(1.5);
    ASSERT_TRUE(shown("Canvas/PanelGameOver"));
    EXPECT_EQ(screen.blackEdge(), "");
    tapObject("Canvas/PanelGameOver/Buttons/BtnShare");
    frames(1);
    ASSERT_TRUE(shown("Canvas/PanelScreenshot")) << "the share button took the tap";
    ASSERT_TRUE(GameData::ScreenShot());
    // The capture has to have the size of the screen in pixels, 1170x2532 for example, and not
    // that of the 480x800 reference.
    int w = 0, h = 0;
    ASSERT_TRUE(screen.video().textureSize(GameData::ScreenShot()->texture, w, h));
    EXPECT_EQ(w, GetParam().w);
    EXPECT_EQ(h, GetParam().h);
    EXPECT_EQ(screen.blackEdge(), "") << "the panel over the result";
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelShapes, ::testing::ValuesIn(kShapes), nameOf);

// Each case makes two resolution requests and reads the size after the pollEvents that follows
// each. The first case goes from 480x800 to 600x900 and stays there; the second keeps 800x480
// throughout.
TEST(WindowScreen, AWindowTakesTheGamesFirstRequestOnlyAndNeverOverTheCommandLine) {
    // The final 0 leaves a driver already set in the environment as it is.
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a window without a display
    struct Case {
        const char* what;
        bool sizeFromCommandLine;
        Shape opening, afterFirst, afterSecond;
    } cases[] = {
        // A later request (the menu again, after a level) would undo the player's resizing.
        {"the game sizes a new window once", false, {480, 800}, {600, 900}, {600, 900}},
        {"the command line chose the size", true, {800, 480}, {800, 480}, {800, 480}},
    };
    for (const Case& c : cases) {
        engine::Engine e(FC_CONTENT_DIR);
        e.log().setEcho(false);
        engine::VideoOptions o;
        o.width = c.opening.w;
        o.height = c.opening.h;
        // Apart from the opening size, this flag is the only input that differs between the cases,
        // and it decides whether the first request counts.
        o.sizeChosen = c.sizeFromCommandLine;
        std::string error;
        auto video = engine::Video::create(e, o, error);
        ASSERT_TRUE(video) << error;
        ASSERT_TRUE(video->isWindow());
        EXPECT_EQ(e.screenWidth(), c.opening.w) << c.what;
        engine::Screen::SetResolution(600, 900, true);
        video->pollEvents(e);
        EXPECT_EQ(e.screenWidth(), c.afterFirst.w) << c.what;
        EXPECT_EQ(e.screenHeight(), c.afterFirst.h) << c.what;
        // Asks for the first case's opening size again, so a request wrongly applied would show as
        // 480x800 instead of 600x900.
        engine::Screen::SetResolution(480, 800, true);
        video->pollEvents(e);
        EXPECT_EQ(e.screenWidth(), c.afterSecond.w) << c.what;
        EXPECT_EQ(e.screenHeight(), c.afterSecond.h) << c.what;
    }
}

// Width and height of a PNG file, from its header.
Shape pngSize(const std::string& file) {
    // A PNG starts with 8 bytes of signature and 8 of chunk length and type, so the width is at
    // byte 16 and the height at 20. The buffer starts as zeros, so a file that cannot be opened
    // gives 0x0 and fails the size checks.
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    auto be = [&](int at) {
        // PNG numbers have the high byte first: 00 00 01 86 is 1 * 256 + 134 = 390.
        return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
    };
    return {be(16), be(20)};
}

TEST(HeadlessScreen, ResolutionSetsTheScreenThatScriptsTapAndScreenshotsShow) {
    HeadlessRun r("resolution");
    // The screenshot is taken before the tap, so it shows the menu, and the dump comes 0.3 seconds
    // after the tap to record what it opened.
    ASSERT_EQ(r.run("--seed 7 --clock 2026-12-23T10:00:00 --resolution 390x844",
                    "at 3.2 screenshot {dir}/menu.png\n"
                    "at 3.3 tap-object Map/Canvas/Menu/Play\n"
                    "at 3.6 dump {dir}/map.json\n"
                    "at 3.6 quit\n"),
              0)
        << r.errors;
    Shape png = pngSize(r.path("menu.png"));
    EXPECT_EQ(png.w, 390);
    EXPECT_EQ(png.h, 844);
    bool mapShown = false;
    nlohmann::json map = r.json("map.json");
    // If the dump has no such path, mapShown stays false and the test fails just as it does for an
    // inactive map.
    for (auto& o : map["objects"])
        if (o["path"] == "Canvas/WorldMap") mapShown = o["active"].get<bool>();
    EXPECT_TRUE(mapShown) << "the tap on the menu's play control landed";
}

}  // namespace
