/*
 * Drives a scroll view with simulated presses and moves, stepping the engine by hand at 60 frames
 * a second, and checks that content, scroll bar and button agree. They share one offset: the
 * content's anchored y runs from 0 at the top to 800 at the bottom, while the normalized position
 * and the bar's value run from 1 down to 0.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiEvents.h"

namespace {

using engine::Vec2;

// A 480x400 view over content 1200 high (so 800 of scrolling), with a scroll bar and a
// button on the content.
struct ScrollScene {
    engine::Engine e{FC_CONTENT_DIR};
    engine::ScrollRect* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Scrollbar* bar = nullptr;
    int clicks = 0;

    ScrollScene() {
        e.log().setEcho(false);
        engine::installUiEvents(e);
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& v = child(canvas, "View");
        v.AddComponent<engine::RectTransform>().sizeDelta = {480, 400};
        v.AddComponent<engine::Image>();
        auto& c = child(v, "Content");
        content = &c.AddComponent<engine::RectTransform>();
        // Hung from the view's top edge by its own top, the content has an anchoredPosition.y
        // equal to the distance scrolled. The anchors span the view's width, so a sizeDelta.x of 0
        // means as wide as the view.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1200};
        auto& b = child(c, "Level");
        auto& near = b.AddComponent<engine::RectTransform>();
        near.anchorMin = near.anchorMax = {0.5f, 1};  // near the content's top: in view
        near.sizeDelta = {100, 100};
        near.anchoredPosition = {0, -100};
        b.AddComponent<engine::Image>();
        // The listener holds this, so the scene must stay where it was built and not be copied.
        b.AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        auto& sb = child(canvas, "Bar");
        sb.AddComponent<engine::RectTransform>();
        bar = &sb.AddComponent<engine::Scrollbar>();
        view = &v.AddComponent<engine::ScrollRect>();
        view->content = engine::Ref<engine::RectTransform>(content);
        view->setVerticalScrollbar(bar);
        view->refresh();
        e.step(1.0 / 60);
    }
    engine::GameObject& child(engine::GameObject& parent, const char* name) {
        auto& o = e.CreateObject(name);
        o.SetParent(&parent);
        return o;
    }
    // Presses at `from`, moves by `dy` canvas pixels over `frames` frames, releases.
    void drag(Vec2 from, float dy, int frames) {
        auto& in = e.input();
        in.press(e.viewport().toScreen(from));
        e.step(1.0 / 60);
        for (int i = 1; i <= frames; ++i) {
            // Equal steps, the last one landing on the release point: dy -200 over 10 frames is 20
            // pixels up per frame. Fewer frames make a faster drag.
            in.move(e.viewport().toScreen({from.x, from.y + dy * i / frames}));
            e.step(1.0 / 60);
        }
        in.release(e.viewport().toScreen({from.x, from.y + dy}));
        e.step(1.0 / 60);
    }
    void settle() {
        // Ten seconds of game time, for a glide to run out.
        for (int i = 0; i < 600; ++i) e.step(1.0 / 60);
    }
};

TEST(UiScroll, StartsAtTheTopWhichIsValueOne) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(s.bar->value(), 1);
    EXPECT_FLOAT_EQ(s.view->scrollRange(), 800);
    EXPECT_NEAR(s.bar->size, 400.0f / 1200, 1e-6);
}

TEST(UiScroll, DraggingUpMovesTheContentWithTheFingerAndTheBarFollows) {
    ScrollScene s;
    // Without inertia the content stays where the finger left it: 200 of 800 scrolled gives 1 -
    // 0.25 = 0.75.
    s.view->inertia = false;
    s.drag({240, 500}, -200, 10);
    EXPECT_NEAR(s.content->anchoredPosition.y, 200, 1e-3);
    EXPECT_NEAR(s.view->verticalNormalizedPosition(), 0.75f, 1e-5);
    EXPECT_NEAR(s.bar->value(), 0.75f, 1e-5);
}

TEST(UiScroll, IsHeldWithinBothEnds) {
    ScrollScene s;
    s.drag({240, 550}, -3000, 5);  // far past the bottom end, with a fling
    s.settle();
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition(), 0);
    EXPECT_NEAR(s.content->anchoredPosition.y, 800, 1e-3);
    s.drag({240, 250}, 3000, 5);
    s.settle();
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 1e-3);
}

TEST(UiScroll, AFlingGlidesOnAfterReleaseAndStops) {
    ScrollScene s;
    s.drag({240, 500}, -100, 3);
    float released = s.content->anchoredPosition.y;
    EXPECT_GT(s.view->velocity(), 0);
    s.settle();
    EXPECT_GT(s.content->anchoredPosition.y, released + 10);
    // Exactly 0 is wanted, so a velocity that only shrinks towards it would fail.
    EXPECT_EQ(s.view->velocity(), 0);
    EXPECT_LE(s.content->anchoredPosition.y, 800);
}

TEST(UiScroll, SettingTheBarMovesTheContentAtOnceAndClamps) {
    ScrollScene s;
    // No frame is stepped before the check, so setValue itself has to move the content: (1 - 0.5)
    // * 800 = 400.
    s.bar->setValue(0.5f);
    EXPECT_NEAR(s.content->anchoredPosition.y, 400, 1e-3);
    s.bar->setValue(-0.3f);  // the bar holds it at 0: the bottom
    EXPECT_FLOAT_EQ(s.bar->value(), 0);
    EXPECT_NEAR(s.content->anchoredPosition.y, 800, 1e-3);
    // A forced layout pass must leave the position as the bar set it.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(s.content->anchoredPosition.y, 800, 1e-3);
}

TEST(UiScroll, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    ScrollScene s;
    // Looked up on each call because the button moves with the content.
    auto level = [&] {
        return s.content->gameObject().FindChild("Level")->GetComponent<engine::RectTransform>();
    };
    s.view->inertia = false;
    // The button travels with the finger, so the release is over it too; the movement alone must
    // stop the click.
    s.drag(level()->rect().center(), -60, 4);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_NEAR(s.content->anchoredPosition.y, 60, 1e-3);
    // A drag of 0 is a press and release in place, which must still click.
    s.drag(level()->rect().center(), 0, 1);
    EXPECT_EQ(s.clicks, 1);
}

}  // namespace
