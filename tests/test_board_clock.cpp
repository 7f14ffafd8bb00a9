#include "platform/Api.h"
#include "tests/test_board_world.h"

namespace {
// Resumes on the back key while paused, as the pause panel does; it steps before the board.
class ResumeOnBack : public engine::Behaviour {
  public:
    void Update() override {
        if (GameControll::isPause() && engine::Input::GetBackKeyDown())
            GameControll::isPause() = false;
    }
};
}  // namespace

class BoardClockPhase : public BoardWorld, public ::testing::WithParamInterface<double> {};

// The wall clock's second may turn at any moment of the board's first frame.
TEST_P(BoardClockPhase, ASixtySecondLevelEndsBetween60_2And61_2SecondsAfterTheFirstFrame) {
    engine.clock().advance(GetParam());
    attach();
    frames(1);
    double first = engine.time(), zero = 0;
    EXPECT_EQ(txtTimer->text, "60");
    while (!GameControll::isGameOver() && engine.time() < 70) {
        frames(1);
        if (board().secondsLeft() == 0 && zero == 0) zero = engine.time();
    }
    ASSERT_TRUE(GameControll::isGameOver());
    // The drop is seen in the first frame after the clock's second turns: up to a frame late.
    EXPECT_GE(zero - first, 60.2 - 1e-6);
    EXPECT_LE(zero - first, 61.2 + 1.0 / 60 + 1e-6);
    EXPECT_NEAR(engine.time() - zero, 1.0 / 60, 1e-6) << "over in the frame after the drop";
    EXPECT_EQ(txtTimer->text, "0");
    frames(1);
    EXPECT_TRUE(panelGameOver->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(Board, BoardClockPhase,
                         ::testing::Values(0.0, 0.3, 0.5, 0.78, 0.79, 0.95));

class BoardClock : public BoardWorld {};

TEST_F(BoardClock, PauseStopsClockChecksAndTapsAndTheBoardDoesNotReadTheBackKey) {
    attach();
    settle();
    setRows(kStripes);
    while (engine.time() < 10) frames(1);
    engine.input().backKey();
    frames(1);
    ASSERT_TRUE(GameControll::isPause());
    frames(90);  // checks started before the pause finish
    size_t routines = engine.routineCount();
    int left = board().secondsLeft();
    for (int i = 0; i < 8; ++i) setKind(i, 6, 'T');
    for (int i = 0; i < 300; ++i) frames(1);
    engine.input().backKey();
    tapCell(0, 6);
    EXPECT_TRUE(GameControll::isPause()) << "only the pause panel resumes";
    EXPECT_TRUE(panelPause->activeSelf());
    EXPECT_EQ(board().secondsLeft(), left);
    EXPECT_EQ(engine.routineCount(), routines);
    EXPECT_EQ(keo(0, 6).type, "Tao") << "no tap while paused";
    GameControll::isPause() = false;
    frames(89);
    EXPECT_EQ(board().secondsLeft(), left) << "no drop sooner than 1.5 s after resuming";
    frames(2);
    EXPECT_EQ(board().secondsLeft(), left - 1) << "the seconds that passed count as one";
}

TEST_F(BoardClock, OneBackPressWhilePausedResumesWithoutPausingAgain) {
    engine.CreateObject("PausePanel").AddComponent<ResumeOnBack>();
    attach();
    frames(10);
    engine.input().backKey();
    frames(1);
    ASSERT_TRUE(GameControll::isPause());
    frames(10);
    engine.input().backKey();
    frames(1);
    EXPECT_FALSE(GameControll::isPause());
    frames(10);
    engine.input().backKey();
    frames(1);
    EXPECT_TRUE(GameControll::isPause()) << "the next press pauses again";
}

TEST_F(BoardClock, PointsPendingWhenTheTimeRunsOutStillReachTheScore) {
    scoreLevel(3);
    attach();
    settle();
    setRows(std::vector<std::string>(9, "TTTTTTT"));
    // The last tap the board takes: in the frame after the clock's drop to 0.
    while (board().secondsLeft() > 0) frames(1);
    tapCell(4, 4);
    EXPECT_TRUE(GameControll::isGameOver());
    EXPECT_EQ(GameData::Score() + GameControll::pendingPoints(), 690);
    EXPECT_LT(GameData::Score(), 690);
    frames(60 * 6);
    EXPECT_EQ(GameData::Score(), 690);
    EXPECT_EQ(txtScore->text, "Score 690");
    tapCell(0, 0);
    EXPECT_EQ(GameControll::pendingPoints(), 0) << "no taps once over";
}

class BoardClockLongFrame : public BoardWorld, public ::testing::WithParamInterface<double> {};

// A slow device can bring the last drop of the clock and the end into one frame.
TEST_P(BoardClockLongFrame, TheTimerReadsZeroAtTheEnd) {
    scoreLevel(5);
    attach();
    while (board().secondsLeft() > 1) frames(1);
    while (!GameControll::isGameOver() && engine.time() < 30) frames(1, GetParam());
    ASSERT_TRUE(GameControll::isGameOver());
    EXPECT_EQ(txtTimer->text, "0");
    EXPECT_EQ(board().shownSeconds(), 0);
}
INSTANTIATE_TEST_SUITE_P(Board, BoardClockLongFrame, ::testing::Values(1.0 / 60, 0.4, 1.6, 3.0));

class BoardPausePhase : public BoardWorld, public ::testing::WithParamInterface<double> {};

// Wherever in the clock's second the pause begins, the checks still waiting take at most one
// second, and the timer shown on resuming is at most one below the one shown at the pause.
TEST_P(BoardPausePhase, APauseCostsAtMostOneSecond) {
    attach();
    settle();
    while (engine.time() < 10) frames(1);
    engine.clock().advance(GetParam());  // where in its second the clock stands at the pause
    frames(1);
    const int left = board().secondsLeft();
    const std::string shown = txtTimer->text;
    GameControll::isPause() = true;
    for (int i = 0; i < 300; ++i) frames(1);
    EXPECT_GE(board().secondsLeft(), left - 1);
    GameControll::isPause() = false;
    frames(1);
    EXPECT_GE(std::stoi(txtTimer->text), std::stoi(shown) - 1) << "shown on resuming";
}
INSTANTIATE_TEST_SUITE_P(Board, BoardPausePhase, ::testing::Values(0.0, 0.3, 0.55, 0.8, 0.95));

// The HUD's timer never shows a second more than the board's clock holds, as a frame ends: in
// play, while the checks still waiting at a pause finish, and after resuming.
TEST_F(BoardClock, TheTimerShowsTheClockAtTheEndOfEveryFrame) {
    attach();
    settle();
    auto expectShownEveryFrame = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            ASSERT_EQ(txtTimer->text, std::to_string(board().secondsLeft()))
                << "at " << engine.time() << " s";
        }
    };
    expectShownEveryFrame(60 * 5);
    GameControll::isPause() = true;
    expectShownEveryFrame(60 * 3);
    GameControll::isPause() = false;
    expectShownEveryFrame(60 * 3);
}
