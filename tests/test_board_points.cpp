/*
 * Pins down the scoring arithmetic with tables, then watches the same numbers run through a live
 * board. A removal adds its points to a pending amount, and the board moves that amount into the
 * score in steps spread over frames. The size of a step depends on the backlog, so large groups do
 * not take much longer to count than small ones.
 */
#include "board/Points.h"
#include "tests/test_board_world.h"

TEST(BoardPoints, EveryGroupSizeWithBothBaseScores) {
    // Beyond a multiple of six each further tile brings extra points, and the next multiple drops
    // the extra again: 11 tiles earn 10 * (11 + 2 * 5) = 210, but 12 earn 120.
    struct Case {
        int n, base10;
    } cases[] = {{3, 30},   {4, 40},   {5, 50},   {6, 60},   {7, 90},   {8, 120},
                 {9, 150},  {10, 180}, {11, 210}, {12, 120}, {13, 150}, {14, 180},
                 {15, 210}, {16, 240}, {17, 270}, {18, 180}};
    for (auto& c : cases) {
        EXPECT_EQ(groupPoints(c.n, 10), c.base10) << "n = " << c.n;
        EXPECT_EQ(groupPoints(c.n, 20), 2 * c.base10) << "n = " << c.n;
    }
}

TEST(BoardPoints, CountUpStepsGrowWithTheBacklogInMultiplesOfTen) {
    // The figures fit a twelfth of the backlog, rounded up to a full ten: 120 / 12 = 10, while 130
    // / 12 is just over 10 and gives 20.
    struct Case {
        int pending, step;
    } cases[] = {{10, 10}, {120, 10}, {130, 20}, {240, 20}, {250, 30}, {690, 60}, {4150, 350}};
    for (auto& c : cases) EXPECT_EQ(countUpStep(c.pending), c.step) << c.pending;
}

// Has no SetUp because the base score has to be set before the board is attached.
class BoardScore : public BoardWorld {};

TEST_F(BoardScore, PointsCountUpTenAtATimeEveryFourthFrame) {
    attach();
    settle();
    setRows(kStripes);
    for (int c = 0; c < 5; ++c) setKind(8, c, 'T');
    tapCell(8, 0);
    EXPECT_EQ(GameControll::pendingPoints(), 50);
    std::vector<int> scores;
    for (int i = 0; i < 9; ++i) {
        frames(1);
        scores.push_back(GameData::Score());
    }
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 0, 10, 10, 10, 10, 20, 20}));
    frames(40);
    EXPECT_EQ(GameData::Score(), 50);
    EXPECT_EQ(GameControll::pendingPoints(), 0);
    EXPECT_EQ(txtScore->text, "Score 50");
}

TEST_F(BoardScore, ARemovalWhilePointsArePendingAddsToThem) {
    attach();
    settle();
    setRows(kStripes);
    for (int c = 0; c < 5; ++c) setKind(8, c, 'T');  // 50 points
    for (int r = 0; r < 3; ++r) setKind(r, 6, 'O');  // 30 points, untouched by the refill
    tapCell(8, 0);
    while (GameData::Score() < 20) frames(1);
    while (!board().acceptsTaps()) frames(1);
    // 20 of the first 50 points have been counted, so 30 are still waiting when the second group
    // adds its 30.
    ASSERT_EQ(GameData::Score(), 20);
    tapCell(0, 6);
    EXPECT_EQ(GameControll::pendingPoints(), 30 + 30);
    frames(120);
    EXPECT_EQ(GameData::Score(), 80);
}

TEST_F(BoardScore, ABigRemovalIsShownWithinTwelveEvenSteps) {
    attach();
    settle();
    setRows(std::vector<std::string>(9, "TTTTTTT"));
    tapCell(4, 4);
    ASSERT_EQ(GameControll::pendingPoints(), 690);
    std::vector<int> steps;
    // Records only the frames in which the score changes. Twelve steps, four frames apart, fit
    // into 60 frames.
    for (int i = 0, last = GameData::Score(); i < 60; ++i) {
        frames(1);
        if (GameData::Score() != last) steps.push_back(GameData::Score() - last);
        last = GameData::Score();
    }
    // Eleven steps of 60 make 660, and the last brings the remaining 30. The step stays at 60
    // although the shrinking backlog would by itself call for smaller ones.
    EXPECT_EQ(steps, (std::vector<int>{60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 30}));
}

TEST_F(BoardScore, DoubleScoreDoublesTheGroupPoints) {
    GameData::BaseScore() = 20;
    attach();
    settle();
    setRows(kStripes);
    for (int c = 0; c < 3; ++c) setKind(8, c, 'T');
    tapCell(8, 1);
    EXPECT_EQ(GameControll::pendingPoints(), 60);
}
