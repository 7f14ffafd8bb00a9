/*
 * Checks how columns close after a tapped group is removed: surviving tiles drop as the same
 * objects, and new ones fill the gap from above. Each test starts from a settled board with a
 * fixed pattern, paints a group of 'T' cells, remembers the tiles, taps, and steps frames until
 * taps are accepted again. Comparing object pointers, not kinds, is what tells a moved tile from a
 * new one of the same kind. Row 0 is the bottom and row 8 the top.
 */
#include "board/BoardLayout.h"
#include "platform/components/Collider2D.h"
#include "tests/test_board_world.h"

class BoardCollapse : public BoardWorld {
  protected:
    void SetUp() override {
        attach();
        settle();
        setRows(kStripes);
    }
    std::vector<engine::GameObject*> column(int c) const {
        std::vector<engine::GameObject*> tiles;
        for (int r = 0; r < 9; ++r) tiles.push_back(cell(r, c));
        return tiles;
    }
    // Stops at the first frame in which taps are accepted again. New tiles have their cells by
    // then but are still up at their starting height, which
    // NewTilesStartAboveTheirColumnAndFallIntoPlace relies on.
    void finishRemoval() {
        while (!board().acceptsTaps()) frames(1);
    }
};

TEST_F(BoardCollapse, ThreeStackedAtTheBottomLetTheSixAboveDropThreeRows) {
    for (int r = 0; r < 3; ++r) setKind(r, 2, 'T');
    // Taken after painting and before the tap, as the tap empties these cells.
    auto before = column(2);
    tapCell(1, 2);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(cell(r, 2), nullptr);
    finishRemoval();
    auto after = column(2);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(after[r], before[r + 3]) << "row " << r;
        EXPECT_EQ(keo(r, 2).Row, r);
        EXPECT_EQ(keo(r, 2).Column, 2);
        EXPECT_EQ(after[r]->name, "dau" + std::to_string(r) + "_2");
    }
    // Every new tile is made for the top row; the earlier ones are pushed down by the later.
    EXPECT_EQ(after[6]->name, "dau6_2");
    EXPECT_EQ(after[7]->name, "dau7_2");
    // The space in the name marks a tile still in the row it was made for; one pushed down is
    // renamed without it.
    EXPECT_EQ(after[8]->name, "dau 8_2");
    for (int r = 6; r < 9; ++r) {
        EXPECT_EQ(std::count(before.begin(), before.end(), after[r]), 0) << "row " << r;
        EXPECT_EQ(keo(r, 2).Row, r);
    }
    // The first new tile ends lowest: creation order follows the rows upward.
    auto all = engine.objects();
    // Gives a place in `all`, so both sides of a comparison must come from this one list.
    auto order = [&](engine::GameObject* o) { return std::find(all.begin(), all.end(), o); };
    EXPECT_LT(order(after[6]), order(after[7]));
    EXPECT_LT(order(after[7]), order(after[8]));
}

TEST_F(BoardCollapse, EachColumnClosesOnItsOwnAndOthersAreUntouched) {
    setKind(4, 1, 'T');
    setKind(4, 2, 'T');
    setKind(3, 3, 'T');  // diagonal link to [4, 2]
    setKind(2, 3, 'T');
    std::vector<std::vector<engine::GameObject*>> before;
    for (int c = 0; c < 7; ++c) before.push_back(column(c));
    auto kinds = rows();
    // The group spans three columns: 1 and 2 lose row 4, column 3 loses rows 2 and 3. So in column
    // 3 the tile of row 4 lands in row 2 and that of row 8 in row 6.
    tapCell(4, 1);
    finishRemoval();
    for (int c : {0, 4, 5, 6}) EXPECT_EQ(column(c), before[c]) << "column " << c;
    for (int c : {1, 2}) {
        auto now = column(c);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(now[r], before[c][r]);
        for (int r = 4; r < 8; ++r) EXPECT_EQ(now[r], before[c][r + 1]);
        EXPECT_EQ(now[8]->name, "dau 8_" + std::to_string(c));
    }
    auto now3 = column(3);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(now3[r], before[3][r]);
    for (int r = 2; r < 7; ++r) EXPECT_EQ(now3[r], before[3][r + 2]);
    // Everything but the new top cells keeps its kind, shifted down.
    auto after = rows();
    for (int i = 1; i < 9; ++i) EXPECT_EQ(after[i][0], kinds[i][0]);
}

TEST_F(BoardCollapse, NewTilesStartAboveTheirColumnAndFallIntoPlace) {
    for (int c = 4; c < 7; ++c) setKind(8, c, 'T');
    tapCell(8, 5);
    finishRemoval();
    for (int c = 4; c < 7; ++c) {
        engine::Vec3 rest = keo(8, c).restPosition();
        engine::Vec3 start = cell(8, c)->position();
        EXPECT_NEAR(start.x, rest.x, 1e-5);
        EXPECT_NEAR(start.y - rest.y, 56 * GameControll::Spacing, 1e-4);
    }
    // The fall takes 4.76 / 9 = 0.53 s and 40 frames last 0.67 s. The tiles must then be exactly
    // at rest, not just near it.
    frames(40);  // 4.76 units at 9 units a second
    for (int c = 4; c < 7; ++c) EXPECT_EQ(cell(8, c)->position(), keo(8, c).restPosition());
}
