/*
 * Follows a removal from the tap to the end of its effects. Fewer than six tiles grow where they
 * are and each leaves an explosion; from six on they fly into the tapped tile, which alone grows
 * and leaves a single one. Tiles are held through Ref, so a test can tell when they are destroyed.
 * The last test destroys the board while a removal is running and expects no effects at all.
 */
#include <cmath>

#include "platform/components/AudioSource.h"
#include "platform/components/SpriteRenderer.h"
#include "sound/SoundController.h"
#include "tests/test_board_world.h"

namespace {
int order(engine::GameObject* o) {
    return o->GetComponentInChildren<engine::SpriteRenderer>()->sortingOrder;
}
}  // namespace

class BoardRemoval : public BoardWorld {
  protected:
    void SetUp() override {
        addSound();
        attach();
        settle();
        setRows(kStripes);
    }
    // rfind with position 0 can only match at the start of the name, so this is a prefix test.
    std::vector<engine::GameObject*> effects() const {
        std::vector<engine::GameObject*> found;
        for (auto* o : engine.objects())
            if (o->name.rfind("explosion", 0) == 0) found.push_back(o);
        return found;
    }
};

TEST_F(BoardRemoval, FiveGrowAndExplodeAfterNineFramesSixFlyIntoTheTappedTile) {
    // A growing tile gains a factor of 1 + 2 / 60 per frame, which compounds to about 1.34 after 9
    // frames and 1.80 after 18.
    struct Case {
        int n;
        float seconds;
        int frames;
        size_t effects;
        double growth;
        SoundController::CLIP sound;
    } cases[] = {{5, 0.15f, 9, 5, std::pow(1 + 2.0 / 60, 9), SoundController::EAT},
                 {6, 0.3f, 18, 1, std::pow(1 + 2.0 / 60, 18), SoundController::COMBO}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.n);
        setRows(kStripes);
        // Fills row 8 and then row 7 from the left, three to a row, so the tapped cell [8, 1]
        // belongs to the group in both cases.
        for (int i = 0; i < c.n; ++i) setKind(8 - i / 3, i % 3, 'T');
        std::vector<engine::Ref<engine::GameObject>> group;
        for (int i = 0; i < c.n; ++i) group.push_back(cell(8 - i / 3, i % 3)->ref());
        engine::GameObject* tapped = cell(8, 1);
        engine::Vec3 tappedAt = tapped->position();
        float before = (group.back()->position() - tappedAt).length();
        tapCell(8, 1);
        EXPECT_FLOAT_EQ(BoardTestAccess::removalTime(board()), c.seconds);
        for (auto& o : group) {
            Keo& k = *o->GetComponent<Keo>();
            bool isTapped = o.get() == tapped;
            EXPECT_EQ(k.big, c.n < 6 || isTapped);
            EXPECT_EQ(k.isCombo, c.n >= 6);
            // The tapped tile of a large group is drawn above the ones flying into it, and those
            // above a small group's tiles.
            EXPECT_EQ(order(o.get()), c.n < 6 ? 1 : isTapped ? 3 : 2);
        }
        // Stops one frame before the end, when the tiles must still exist and taps must still be
        // refused.
        for (int f = 1; f < c.frames; ++f) frames(1);
        EXPECT_FALSE(board().acceptsTaps());
        EXPECT_TRUE(group.back());
        // The last tile of six has to come closer to the tapped one. Among five it may not move,
        // apart from rounding.
        EXPECT_LT((group.back()->position() - tappedAt).length(), c.n < 6 ? before + 1e-6 : before);
        EXPECT_EQ(tapped->position(), tappedAt) << "a growing tile stays in place";
        frames(1);
        EXPECT_TRUE(board().acceptsTaps());
        for (auto& o : group) EXPECT_FALSE(o) << "destroyed with the taps accepted again";
        ASSERT_EQ(effects().size(), c.effects);
        // An effect takes over the size its tile had grown to, starting from the tile scale of
        // 0.38.
        for (auto* e : effects()) EXPECT_NEAR(e->localScale.x, 0.38f * c.growth, 1e-4);
        EXPECT_TRUE(SoundController::Intance()->sourceOf(c.sound)->isPlaying());
        frames(30);
        EXPECT_TRUE(effects().empty()) << "effects last 0.3 s";
        // Silences this case, so a sound left over from it cannot satisfy the check in the next
        // one.
        SoundController::Intance()->StopAll();
    }
}

TEST_F(BoardRemoval, EffectsFollowTheKind) {
    struct Case {
        char letter;
        const char* effect;
    } cases[] = {{'T', "explosionRed"},    {'O', "explosionGreen"},  {'D', "explosionPink"},
                 {'N', "explosionYellow"}, {'H', "explosionYellow"}, {'U', "explosionGreen"}};
    for (auto& c : cases) {
        // The rest of the board is painted with two other letters, so the three tiles placed below
        // are the only ones of their kind and exactly three effects appear.
        std::string others;
        for (char l : std::string("DUOTHN"))
            if (l != c.letter) others += l;
        for (int r = 0; r < 9; ++r)
            for (int col = 0; col < 7; ++col) setKind(r, col, others[(r + col) % 2]);
        for (int i = 0; i < 3; ++i) setKind(0, i, c.letter);
        tapCell(0, 1);
        frames(9);
        ASSERT_EQ(effects().size(), 3u) << c.letter;
        EXPECT_EQ(effects()[0]->name, c.effect);
        // A second is enough for the effects to end before the next kind is counted.
        frames(60);
    }
}

// A scene that ends destroys its objects in the order they were made: the board first. Tiles
// of a removal destroyed after it leave no effect (effects made while the engine itself is torn
// down would land in its object list as it is being walked).
TEST_F(BoardRemoval, TilesOutlivingTheirBoardLeaveNoEffect) {
    for (int i = 0; i < 3; ++i) setKind(0, i, 'T');
    // Fetched before the tap, since the cell is empty afterwards.
    engine::GameObject* tile = cell(0, 0);
    tapCell(0, 1);
    engine.DestroyImmediate(level());
    engine.DestroyImmediate(*tile);
    EXPECT_TRUE(effects().empty());
    engine.LoadScene("Next");
    // Looks again after a scene change and a frame, in case an effect had only been put off.
    frames(1);
    EXPECT_TRUE(effects().empty());
}
