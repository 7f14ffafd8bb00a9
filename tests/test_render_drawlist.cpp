#include <gtest/gtest.h>

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

struct World {
    engine::Engine e{FC_CONTENT_DIR};
    World() { e.CreateObject("Camera").AddComponent<engine::Camera>(); }
    engine::SpriteRenderer& sprite(const char* name, int order) {
        auto& r = e.CreateObject(name).AddComponent<engine::SpriteRenderer>();
        r.sortingOrder = order;
        r.color = {order / 10.0f, 0, 0, 1};
        return r;
    }
    engine::DrawList list() {
        engine::DrawList l;
        engine::buildDrawList(e, l);
        return l;
    }
};

TEST(RenderDrawList, WorldBySortingOrderThenCreationThenUi) {
    World w;
    w.sprite("A", 3);
    w.sprite("B", 1);
    w.sprite("C", 3);
    auto& canvas = w.e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = w.e.CreateObject("Panel");
    panel.SetParent(&canvas);
    panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<engine::Image>().color = {0, 0, 1, 1};
    engine::DrawList l = w.list();
    ASSERT_EQ(l.items.size(), 4u);
    EXPECT_FLOAT_EQ(l.items[0].color.r, 0.1f);
    EXPECT_FLOAT_EQ(l.items[1].color.r, 0.3f);  // A, then C: created later
    EXPECT_FLOAT_EQ(l.items[3].color.b, 1.0f);  // UI last, above the world
}

TEST(RenderDrawList, TheCameraMapsWorldUnitsIntoTheLetterbox) {
    World w;
    w.e.setScreenSize(1000, 800);
    auto& r = w.sprite("Unit", 0);
    r.gameObject().localPosition = {1, 1, 0};
    engine::DrawItem item = w.list().items.at(0);
    // 2.5 units of half height: 160 canvas pixels per unit, canvas at x 260 on this screen.
    EXPECT_FLOAT_EQ(item.dst.w, 160);
    EXPECT_FLOAT_EQ(item.dst.x + item.dst.w / 2, 260 + 240 + 160);
    EXPECT_FLOAT_EQ(item.dst.y + item.dst.h / 2, 400 - 160);
}

TEST(RenderDrawList, TurnsAndMirrorsThroughTheParentChain) {
    World w;
    auto& parent = w.e.CreateObject("Parent");
    parent.localRotation = 20;
    auto& r = w.sprite("Child", 0);
    r.gameObject().SetParent(&parent);
    r.gameObject().localRotation = 10;
    r.gameObject().localScale = {-1, 1, 1};
    engine::DrawItem item = w.list().items.at(0);
    EXPECT_NEAR(item.angle, -30, 1e-3);  // anticlockwise in the world: clockwise on screen is -
    EXPECT_TRUE(item.flipX);
}

TEST(RenderDrawList, IsEqualForAStillSceneAndDiffersForAnyVisibleChange) {
    World w;
    auto& r = w.sprite("S", 0);
    engine::DrawList before = w.list();
    EXPECT_EQ(w.list(), before);
    r.gameObject().localPosition.x = 0.0f;  // the same value: no change
    EXPECT_EQ(w.list(), before);
    r.color.a = 0.5f;
    EXPECT_NE(w.list(), before);
    r.color.a = 1;
    r.gameObject().SetActive(false);
    EXPECT_NE(w.list(), before);
}

}  // namespace
