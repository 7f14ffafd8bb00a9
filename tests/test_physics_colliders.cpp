#include <gtest/gtest.h>

#include "platform/components/Collider2D.h"
#include "platform/components/Physics2D.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Rect;

void expectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-5);
    EXPECT_NEAR(r.y, want.y, 1e-5);
    EXPECT_NEAR(r.w, want.w, 1e-5);
    EXPECT_NEAR(r.h, want.h, 1e-5);
}

TEST(PhysicsColliders, BoundsFollowTheLossyScaleAndPosition) {
    engine::Engine e(FC_CONTENT_DIR);
    auto& board = e.CreateObject("Board");
    board.localPosition = {1, 2, 0};
    board.localScale = {2, 2, 1};
    auto& tile = e.CreateObject("Tile");
    tile.SetParent(&board);
    tile.localPosition = {0.5f, 0, 0};
    tile.localScale = {0.38f, 0.38f, 1};
    auto& box = tile.AddComponent<BoxCollider2D>();
    box.size = {0.72f, 0.72f};
    float w = 0.72f * 0.38f * 2;  // the tile's size in the board formulas
    expectRect(box.bounds(), {2 - w / 2, 2 - w / 2, w, w});
    auto& circle = tile.AddComponent<CircleCollider2D>();
    circle.radius = 0.5f;
    circle.offset = {1, 0};
    tile.localScale = {0.5f, 0.25f, 1};  // the radius scales with the larger axis
    // lossy scale (1, 0.5): radius 0.5, the offset moves the centre to x = 3
    expectRect(circle.bounds(), {2.5f, 1.5f, 1, 1});
}

TEST(PhysicsColliders, ATurnedBoxHasTheBoundsOfItsCorners) {
    engine::Engine e(FC_CONTENT_DIR);
    auto& o = e.CreateObject("Turned");
    o.localRotation = 45;
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {1, 1};
    float d = std::sqrt(2.0f);
    expectRect(box.bounds(), {-d / 2, -d / 2, d, d});
    EXPECT_TRUE(box.OverlapPoint({0.65f, 0}));  // inside the diamond, outside the square
    EXPECT_FALSE(box.OverlapPoint({0.45f, 0.45f}));
}

struct Stack {
    engine::Engine e{FC_CONTENT_DIR};
    engine::GameObject& add(const char* name, int order, float x) {
        auto& o = e.CreateObject(name);
        o.localPosition = {x, 0, 0};
        o.AddComponent<BoxCollider2D>().size = {1, 1};
        o.AddComponent<engine::SpriteRenderer>().sortingOrder = order;
        return o;
    }
    std::string at(float x) {
        engine::Collider2D* c = engine::Physics2D::OverlapPoint({x, 0});
        return c ? c->gameObject().name : "none";
    }
};

TEST(PhysicsColliders, OverlapPointFindsTheTopmostCollider) {
    Stack s;
    s.add("High", 5, 0);
    s.add("Low", 1, 0.2f);
    s.add("LowLater", 1, 0.3f);
    EXPECT_EQ(s.at(0.1f), "High");       // higher sorting order wins over creation
    EXPECT_EQ(s.at(0.75f), "LowLater");  // same order: the one created later
    EXPECT_EQ(s.at(3), "none");
}

TEST(PhysicsColliders, HiddenObjectsAndDisabledCollidersAreNotHit) {
    Stack s;
    s.add("Back", 0, 0);
    s.add("Front", 9, 0).SetActive(false);
    EXPECT_EQ(s.at(0), "Back");
    s.e.FindPath("Back")->GetComponent<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(s.at(0), "none");
}

}  // namespace
