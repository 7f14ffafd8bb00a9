/*
 * Follows tiles through their flight: where the build starts them, how fast they travel, where
 * they come to rest and what the flags on a tile do to its movement. Start points are not read
 * directly but worked out from the position after the first frame, so those checks need exactly
 * one frame after attaching. The later tests step further, until tiles are in mid-air or settled.
 */
#include "platform/components/Animator.h"
#include "tests/test_board_world.h"

namespace {
constexpr float kW = 0.72f * 0.38f;  // tile size of the shipped templates
const float sx = GameControll::startPointX, sy = GameControll::startPointY;
}  // namespace

class BoardMotion : public BoardWorld {
  protected:
    // Where a tile was before its first step, from where it is after it.
    engine::Vec3 startOf(int r, int c) {
        // A tile flies straight at its rest position and covers 9 / 60 = 0.15 units a frame. Going
        // back that far along the same line gives its start. It must not have landed yet, or the
        // length to divide by would be zero.
        engine::Vec3 p = cell(r, c)->position(), rest = keo(r, c).restPosition();
        engine::Vec3 away = p - rest;
        return p + away * (0.15f / away.length());
    }
};

TEST_F(BoardMotion, TheBuildBringsTilesInFromAboveAndRight) {
    attach();
    frames(1);
    // The offsets fit 0.085 * c * c sideways and 5 + 0.17 * r * r upwards: column 6 gives 3.06,
    // row 8 gives 15.88. The odd column 5 starts half a tile higher, hence 8.5 in place of 8.
    struct Case {
        int r, c;
        float x, y;
    } cases[] = {{8, 6, sx + 6 * kW + 3.06f, sy + 8 * kW + 15.88f},
                 {8, 5, sx + 5 * kW + 2.125f, sy + 8.5f * kW + 15.88f},
                 {0, 0, sx, sy + 5}};
    for (auto& c : cases) {
        engine::Vec3 start = startOf(c.r, c.c);
        EXPECT_NEAR(start.x, c.x, 1e-4) << c.r << "," << c.c;
        EXPECT_NEAR(start.y, c.y, 1e-4) << c.r << "," << c.c;
    }
    // The reshuffle's meeting point is where [3, 3] started, not its cell.
    EXPECT_NEAR(GameData::vecReset().x, sx + 3 * kW + 0.765f, 1e-4);
    EXPECT_NEAR(GameData::vecReset().y, sy + 3.5f * kW + 6.53f, 1e-4);
    EXPECT_EQ(cell(2, 4)->name, "dau 2_4");
    EXPECT_EQ(cell(2, 4)->tag, "keo");
    EXPECT_EQ(cell(2, 4)->localScale, GameData::KeoScale);
}

TEST_F(BoardMotion, TilesMoveNineUnitsASecondAndLandExactly) {
    attach();
    frames(1);
    engine::Vec3 before = cell(8, 6)->position();
    frames(1);
    EXPECT_NEAR((cell(8, 6)->position() - before).length(), 9.0f / 60, 1e-5);
    settle();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) {
            // Compared exactly: the last step has to end on the rest position itself, not merely
            // near it.
            EXPECT_EQ(cell(r, c)->position(), keo(r, c).restPosition());
            EXPECT_NEAR(keo(r, c).restPosition().x, sx + c * (kW + GameControll::Spacing), 1e-5);
            EXPECT_NEAR(keo(r, c).restPosition().y, sy + r * (kW + GameControll::Spacing), 1e-5);
        }
    frames(10);
    EXPECT_EQ(cell(8, 6)->position(), keo(8, 6).restPosition()) << "no jitter";
}

TEST_F(BoardMotion, ATileWhoseCellChangesInFlightHeadsForTheNewCell) {
    attach();
    frames(20);
    Keo& k = keo(8, 3);
    // Only the tile's own Row changes, while the board's cells stay as they were. The target must
    // therefore follow from the tile's current fields and not from a point stored at the start.
    k.Row = 1;
    settle();
    EXPECT_EQ(k.gameObject().position(), k.restPosition());
    EXPECT_NEAR(k.restPosition().y, sy + (kW + GameControll::Spacing), 1e-5);
}

TEST_F(BoardMotion, AGrowingTileStaysAndAScaleRequestWaitsWhileAnotherFlagIsSet) {
    attach();
    frames(20);
    Keo& growing = keo(8, 0);
    engine::Vec3 at = growing.gameObject().position();
    // Each of the two tiles has one blocking flag beside its scale request: big here, reset on the
    // other.
    growing.big = true;
    growing.scale = true;
    Keo& flying = keo(0, 0);
    flying.reset = true;
    flying.scale = true;
    frames(5);
    EXPECT_EQ(growing.gameObject().position(), at);
    EXPECT_GT(growing.gameObject().localScale.x, GameData::KeoScale.x);
    EXPECT_TRUE(growing.scale);
    EXPECT_TRUE(flying.scale);
    // An empty state name means that no animation has been started.
    for (Keo* k : {&growing, &flying})
        EXPECT_EQ(k->gameObject().GetComponentInChildren<engine::Animator>()->currentState(), "");
}
