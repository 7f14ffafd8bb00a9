#include "board/AutoDestroy.h"
#include "level/Bong.h"
#include "level/ItemLoading.h"
#include "level/MissionViewDown.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "tests/EngineFixture.h"

using engine::GameObject;

class VisualSmall : public EngineFixture {
  protected:
    // Frames until the object is gone, at most `limit`.
    int framesUntilGone(GameObject& o, int limit = 600) {
        auto ref = o.ref();
        int n = 0;
        while (ref && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> found;
        for (auto* o : engine.objects())
            if (o->name == name) found.push_back(o);
        return found;
    }
};

TEST_F(VisualSmall, AutoDestroyRemovesItsObjectAfterItsTimeOrPointThree) {
    struct Case {
        float timeDes;
        int frames;
    } cases[] = {{0, 19}, {2.5f, 151}, {0.5f, 31}};
    for (auto& c : cases) {
        GameObject& o = engine.CreateObject("Effect");
        o.AddComponent<AutoDestroy>().timeDes = c.timeDes;
        // The first frame starts it; the removal is counted from then.
        EXPECT_EQ(framesUntilGone(o), c.frames) << c.timeDes;
    }
}

TEST_F(VisualSmall, BongFadesOverASecondThenGoes) {
    GameObject& o = engine.CreateObject("Copy");
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    o.AddComponent<Bong>();
    auto ref = o.ref();
    frames(30);
    EXPECT_NEAR(r.color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(r.color.r, 1);
    frames(30);
    EXPECT_NEAR(r.color.a, 0, 1e-4);
    EXPECT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref) << "removed one second after its first frame";
}

TEST_F(VisualSmall, ItemLoadingCirclesAndLeavesACopyEveryTenthOfASecond) {
    GameObject& item = engine.CreateObject("Dot");
    item.localPosition = {1, 2, 0};
    item.localScale = {0.5f, 0.5f, 1};
    auto& r = item.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine.resources().sprite("ui/loading_dot");
    r.sortingOrder = 7;
    item.AddComponent<ItemLoading>();
    std::vector<int> made;  // frames in which a copy appeared
    engine::Vec3 at[2], firstCopyAt;
    engine::Ref<GameObject> firstCopy;
    for (int f = 1; f <= 90; ++f) {
        size_t before = named("Dot trail").size();
        frames(1);
        if (named("Dot trail").size() > before) made.push_back(f);
        if (made.size() == 1 && !firstCopy) {
            firstCopy = named("Dot trail")[0]->ref();
            firstCopyAt = firstCopy->position();
            EXPECT_EQ(firstCopyAt, item.position()) << "made where the item is";
        }
        if (f == 30) {
            EXPECT_EQ(firstCopy->position(), firstCopyAt) << "copies stay put";
        }
        if (f == 72) at[0] = item.position();
        if (f == 90) at[1] = item.position();
    }
    ASSERT_GE(made.size(), 10u);
    // Every 0.1 s: the timer runs down in six steps of 1/60 s, or seven when rounding leaves
    // a hair above zero; the copy comes in the frame after.
    EXPECT_GE(made[0], 7);
    EXPECT_LE(made[0], 8);
    for (size_t i = 1; i < made.size(); ++i) {
        EXPECT_GE(made[i] - made[i - 1], 7);
        EXPECT_LE(made[i] - made[i - 1], 8);
    }
    GameObject& copy = *named("Dot trail").back();
    auto* cr = copy.GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(cr->sprite, r.sprite);
    EXPECT_EQ(cr->sortingOrder, 6) << "drawn behind the item";
    EXPECT_EQ(copy.localScale, item.localScale);
    EXPECT_NE(copy.GetComponent<Bong>(), nullptr);
    EXPECT_EQ(copy.localRotation, 0);
    // 72 frames make one turn of radius 0.2 about the point below the start, clockwise.
    EXPECT_NEAR(at[0].x, 1, 1e-4);
    EXPECT_NEAR(at[0].y, 2, 1e-4);
    EXPECT_NEAR(at[1].x, 1.2f, 1e-3);
    EXPECT_NEAR(at[1].y, 1.8f, 1e-3);
    EXPECT_LE(named("Dot trail").size(), 11u) << "each copy lives one second";
}

TEST_F(VisualSmall, MissionViewDownIsGreyOnlyAtExactlyZero) {
    GameObject& bar = engine.CreateObject("Bar");
    auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
    GameObject& hint = engine.CreateObject("Down");
    auto& image = hint.AddComponent<engine::Image>();
    auto& m = engine.CreateObject("View").AddComponent<MissionViewDown>();
    m.scrollbar = scrollbar.ref<engine::Scrollbar>();
    m.down = image.ref<engine::Image>();
    struct Case {
        float value;
        engine::Color color;
    } cases[] = {{0, {0.5f, 0.5f, 0.5f, 1}},
                 {0.001f, {1, 1, 1, 1}},
                 {1, {1, 1, 1, 1}},
                 {0, {0.5f, 0.5f, 0.5f, 1}}};
    for (auto& c : cases) {
        scrollbar.SetValueWithoutNotify(c.value);
        frames(1);
        EXPECT_EQ(image.color, c.color) << c.value;
    }
}
