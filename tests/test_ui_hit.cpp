#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/components/Register.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace {

using engine::Vec2;

// A canvas with buttons laid out by hand, and UI events installed.
struct UiScene {
    engine::Engine e{FC_CONTENT_DIR};
    engine::GameObject& canvas = e.CreateObject("Canvas");
    std::string clicks;

    UiScene() {
        e.log().setEcho(false);
        canvas.AddComponent<engine::Canvas>();
        engine::installUiEvents(e);
    }
    // A button named `name` with a rectangle of `w` x `h` centred on canvas point (cx, cy).
    engine::Button& button(const std::string& name, float cx, float cy, float w, float h) {
        engine::Button& b = childButton(name, canvas, w, h);
        auto* rt = b.gameObject().GetComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};  // from the canvas's top left
        rt->anchoredPosition = {cx, -cy};
        return b;
    }
    // A button centred in `parent`.
    engine::Button& childButton(const std::string& name, engine::GameObject& parent, float w,
                                float h) {
        engine::GameObject& o = e.CreateObject(name);
        o.SetParent(&parent);
        o.AddComponent<engine::RectTransform>().sizeDelta = {w, h};
        o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        b.onClick.AddListener([this, name] { clicks += name + ";"; });
        return b;
    }
    // A press and a release a frame later at a canvas point, through the screen's letterbox.
    void tap(Vec2 canvasPoint) {
        Vec2 s = e.viewport().toScreen(canvasPoint);
        e.input().press(s);
        e.step(1.0 / 60);
        e.input().release(s);
        e.step(1.0 / 60);
    }
};

TEST(UiHit, TheTopmostButtonTakesThePress) {
    UiScene s;
    s.button("Below", 240, 400, 200, 200);
    s.button("Above", 260, 400, 100, 100);  // a later sibling draws on top
    s.tap({260, 400});
    s.tap({160, 400});
    EXPECT_EQ(s.clicks, "Above;Below;");
}

TEST(UiHit, AChildIsAboveItsParent) {
    UiScene s;
    engine::Button& parent = s.button("Parent", 240, 400, 300, 300);
    s.childButton("Child", parent.gameObject(), 80, 80);
    s.tap({240, 400});
    EXPECT_EQ(s.clicks, "Child;");
}

TEST(UiHit, ADisabledButtonIgnoresPressesAndShieldsWhatIsBelow) {
    UiScene s;
    s.button("Below", 240, 400, 200, 200);
    s.button("Locked", 240, 400, 100, 100).interactable = false;
    s.tap({240, 400});
    EXPECT_EQ(s.clicks, "");
    s.tap({150, 400});
    EXPECT_EQ(s.clicks, "Below;");
}

TEST(UiHit, ADisabledButtonToldOfAClickStaysUnpressed) {
    UiScene s;
    engine::Button& b = s.button("Locked", 240, 400, 100, 100);
    b.interactable = false;
    b.onRefusedClick.AddListener([&s] { s.clicks += "refused;"; });
    s.e.input().press(s.e.viewport().toScreen({240, 400}));
    s.e.step(1.0 / 60);
    EXPECT_FALSE(b.isPressed()) << "no pressed look";
    s.e.input().release(s.e.viewport().toScreen({240, 400}));
    s.e.step(1.0 / 60);
    s.tap({240, 440});
    s.tap({300, 600});  // outside
    EXPECT_EQ(s.clicks, "refused;refused;");
}

TEST(UiHit, HiddenButtonsTakeNoPresses) {
    UiScene s;
    s.button("Below", 240, 400, 200, 200);
    s.button("Hidden", 240, 400, 100, 100).gameObject().SetActive(false);
    s.tap({240, 400});
    EXPECT_EQ(s.clicks, "Below;");
}

TEST(UiHit, ReleasingAwayFromTheButtonCancelsTheClick) {
    UiScene s;
    engine::Button& b = s.button("B", 100, 100, 80, 80);
    s.e.input().press(s.e.viewport().toScreen({100, 100}));
    s.e.step(1.0 / 60);
    EXPECT_TRUE(b.isPressed());
    s.e.input().release(s.e.viewport().toScreen({300, 600}));
    s.e.step(1.0 / 60);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(s.clicks, "");
}

// A press at a screen pixel, released a frame later.
void tapScreen(UiScene& s, Vec2 screen) {
    s.e.input().press(screen);
    s.e.step(1.0 / 60);
    s.e.input().release(screen);
    s.e.step(1.0 / 60);
}

TEST(UiHit, ScreenPointsMapBackToTheCanvasAtEveryScreenShape) {
    struct Screen {
        int w, h;
    } screens[] = {{480, 800}, {1000, 800}, {480, 1200}, {1440, 2400}, {390, 844}, {800, 480}};
    for (const Screen& sc : screens) {
        UiScene s;
        s.e.setScreenSize(sc.w, sc.h);
        s.button("Edge", 30, 400, 60, 60);  // touches the screen's left edge
        engine::Button& centre = s.childButton("Centre", s.canvas, 60, 60);  // the middle
        // Anchored to the top left corner, the button follows it; centred, it stays in the
        // middle.
        float scale = s.e.viewport().scale;
        Vec2 edge{1, 400 * scale}, middle{sc.w / 2.0f, sc.h / 2.0f};
        tapScreen(s, edge);
        tapScreen(s, middle);
        EXPECT_EQ(s.clicks, "Edge;Centre;") << sc.w << "x" << sc.h;
        EXPECT_EQ(
            s.e.viewport()
                .toScreen(
                    centre.gameObject().GetComponent<engine::RectTransform>()->rect().center())
                .x,
            middle.x)
            << sc.w << "x" << sc.h;
        // Beside the edge button, where the reference canvas's left edge may lie, nothing.
        tapScreen(s, {scale * 60 + 3, 400 * scale});
        EXPECT_EQ(s.clicks, "Edge;Centre;") << sc.w << "x" << sc.h;
    }
}

}  // namespace
