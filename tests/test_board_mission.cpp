/*
 * Checks the mission displays and the moment at which a mission counts as met. The targets go into
 * GameData before the board is attached; then groups are removed by taps and the texts, counters
 * and noted seconds are compared. A collection counts tiles as soon as they are tapped, and a
 * score mission includes points that have not yet reached the visible score.
 */
#include "platform/ui/Image.h"
#include "tests/test_board_world.h"

class BoardMission : public BoardWorld {
  protected:
    // The count is the Text on the display's first child, not on the display itself, which carries
    // the Image.
    std::string count(engine::GameObject* display) const {
        return display->children()[0]->GetComponent<engine::Text>()->text;
    }
    void start() {
        attach();
        settle();
        setRows(kStripes);
    }
    // A level asking for `a` Tao and `b` Ot, started.
    void startTaoAndOt(int a, int b) {
        GameData::Collection tao(GameData::TAO), ot(GameData::OT);
        tao.Count = a;
        ot.Count = b;
        collectLevel({tao, ot});
        start();
    }
    // Taps the middle of the three and steps until the board takes taps again, so calls can follow
    // one another directly. The stripes are not restored; a test that needs them repaints first.
    void removeThree(char letter, int row) {
        for (int c = 0; c < 3; ++c) setKind(row, c, letter);
        tapCell(row, 1);
        while (!board().acceptsTaps()) frames(1);
    }
};

TEST_F(BoardMission, AScoreLevelShowsItsTargetAfterOneSecond) {
    GameData::TargetScore() = 1500;
    attach();
    // One frame short of a second the text must still be empty; the sixtieth frame fills it.
    frames(59);
    EXPECT_EQ(target->GetComponent<engine::Text>()->text, "");
    frames(1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(keo1->activeSelf());
    EXPECT_FALSE(keo2->activeSelf());
    EXPECT_EQ(target->GetComponent<engine::Text>()->text, "Target: 1500");
}

TEST_F(BoardMission, OneTargetShowsItsCountAndHidesTheSecondDisplay) {
    GameData::Collection tao(GameData::TAO);
    tao.Count = 10;
    collectLevel({tao});
    start();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(keo1->activeSelf());
    EXPECT_FALSE(keo2->activeSelf());
    EXPECT_EQ(count(keo1), "0/10");
    EXPECT_EQ(keo1->GetComponent<engine::Image>()->sprite->name, "Tao");
    // Four rounds of three make 12, two past the target of 10. Repainting each time keeps refilled
    // tiles from joining the next group.
    for (int i = 0; i < 4; ++i) {
        setRows(kStripes);
        removeThree('T', 8);
    }
    EXPECT_EQ(GameData::NumKeo1(), 12);
    EXPECT_EQ(count(keo1), "12/10") << "not capped at the target";
}

TEST_F(BoardMission, TwoTargetsCountTheirOwnKindOnly) {
    startTaoAndOt(10, 8);
    EXPECT_TRUE(keo2->activeSelf());
    EXPECT_EQ(keo2->GetComponent<engine::Image>()->sprite->name, "Ot");
    struct Step {
        char letter;
        int size;
        const char *first, *second;
    } steps[] = {{'T', 4, "4/10", "0/8"}, {'O', 3, "4/10", "3/8"}, {'H', 3, "4/10", "3/8"}};
    for (auto& s : steps) {
        setRows(kStripes);
        // Overwriting the text shows that the first display is written again on each removal, even
        // when the tiles belong to the other target or to neither.
        keo1->children()[0]->GetComponent<engine::Text>()->text = "stale";
        for (int i = 0; i < s.size; ++i) setKind(8, i, s.letter);
        tapCell(8, 0);
        // Read before any frame has passed: the tap itself updates both displays.
        EXPECT_EQ(count(keo1), s.first) << s.letter;
        EXPECT_EQ(count(keo2), s.second) << s.letter;
        while (!board().acceptsTaps()) frames(1);
    }
}

TEST_F(BoardMission, BothTargetsOfTheSameKindBothGrow) {
    GameData::Collection a(GameData::NGO), b(GameData::NGO);
    a.Count = 5;
    b.Count = 7;
    collectLevel({a, b});
    start();
    removeThree('N', 8);
    EXPECT_EQ(count(keo1), "3/5");
    EXPECT_EQ(count(keo2), "3/7");
}

// The board notes the seconds left when the mission is first met: for a collection the last
// count, for a score the target with the points still counting up; later taps change nothing.
TEST_F(BoardMission, TheSecondsLeftWhenTheMissionIsMetAreNoted) {
    // Until the mission is met the board reports -1.
    startTaoAndOt(3, 3);
    EXPECT_EQ(board().secondsLeftAtGoal(), -1);
    removeThree('T', 8);
    EXPECT_EQ(board().secondsLeftAtGoal(), -1) << "one count of two";
    frames(150);  // the clock moves on
    // Taken just before the deciding tap, as the value the board is expected to note.
    int left = board().secondsLeft();
    removeThree('O', 8);
    EXPECT_EQ(board().secondsLeftAtGoal(), left);
    frames(150);
    removeThree('O', 8);
    EXPECT_EQ(board().secondsLeftAtGoal(), left) << "the first time only";
}

TEST_F(BoardMission, AScoreMissionIsMetByPointsStillCountingUp) {
    // Exactly what three tiles bring at 10 points each, so a single group decides the mission.
    GameData::TargetScore() = 30;
    start();
    removeThree('T', 8);  // 30 points, most of them not yet in the score
    // The removal takes nine frames and the score rises by 10 every fourth, so about 20 of the 30
    // have arrived.
    EXPECT_LT(GameData::Score(), 30);
    EXPECT_EQ(board().secondsLeftAtGoal(), board().secondsLeft());
}
