#include <gtest/gtest.h>

#include "platform/components/Animator.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"

namespace {

// A squash and bounce like the tiles' "Scale" state.
engine::AnimState squash() {
    engine::AnimState s;
    s.name = "Scale";
    s.keys = {
        {0, {{1, 1}, {}, 1}}, {0.1f, {{1.2f, 0.8f}, {0, 0.1f}, 0.5f}}, {0.25f, {{1, 1}, {}, 1}}};
    return s;
}

TEST(ComponentsAnimator, SamplesLinearlyBetweenKeysAndHoldsTheEnds) {
    engine::AnimState s = squash();
    EXPECT_FLOAT_EQ(s.sample(0.05f).scale.x, 1.1f);
    EXPECT_FLOAT_EQ(s.sample(0.05f).opacity, 0.75f);
    EXPECT_FLOAT_EQ(s.sample(0.1f).offset.y, 0.1f);
    EXPECT_EQ(s.sample(-1), s.keys.front().pose);
    EXPECT_EQ(s.sample(9), s.keys.back().pose);
}

struct Tile {
    engine::Engine e{FC_CONTENT_DIR};
    engine::GameObject& o = e.CreateObject("Tile");
    engine::Animator& anim = o.AddComponent<engine::Animator>();
    Tile() {
        e.CreateObject("Camera").AddComponent<engine::Camera>();
        o.AddComponent<engine::SpriteRenderer>();
        o.localScale = {0.38f, 0.38f, 1};
        anim.states.push_back(squash());
    }
    float drawnWidth() {
        engine::DrawList list;
        engine::buildDrawList(e, list);
        return list.items.at(0).dst.w;
    }
};

TEST(ComponentsAnimator, PlaysOnGameTimeAndEnds) {
    Tile t;
    EXPECT_FALSE(t.anim.isPlaying());
    t.anim.Play("Scale");
    EXPECT_TRUE(t.anim.isPlaying());
    for (int i = 0; i < 6; ++i) t.e.step(1.0 / 60);  // 0.1 s: the widest point
    EXPECT_NEAR(t.anim.pose().scale.x, 1.2f, 1e-3);
    for (int i = 0; i < 10; ++i) t.e.step(1.0 / 60);
    EXPECT_FALSE(t.anim.isPlaying());
    EXPECT_EQ(t.anim.pose(), engine::AnimPose{});
}

TEST(ComponentsAnimator, ChangesTheDrawnTransformOnlyNotTheObjects) {
    Tile t;
    float still = t.drawnWidth();
    t.anim.Play("Scale");
    for (int i = 0; i < 6; ++i) t.e.step(1.0 / 60);
    EXPECT_NEAR(t.drawnWidth(), still * 1.2f, 0.05f);
    EXPECT_FLOAT_EQ(t.o.localScale.x, 0.38f);  // game code never sees the animation
    t.o.localScale = {0.76f, 0.76f, 1};        // and keeps control of the scale meanwhile
    EXPECT_NEAR(t.drawnWidth(), still * 2 * 1.2f, 0.1f);
}

TEST(ComponentsAnimator, AnUnknownStateIsLoggedAndIgnored) {
    Tile t;
    t.e.log().setEcho(false);
    t.anim.Play("Spin");
    EXPECT_FALSE(t.anim.isPlaying());
    ASSERT_FALSE(t.e.log().lines().empty());
    EXPECT_NE(t.e.log().lines().back().find("Spin"), std::string::npos);
}

}  // namespace
