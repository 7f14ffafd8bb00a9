#include <gtest/gtest.h>

#include "LevelWorld.h"

namespace {

const char* const kFill = "Canvas/HUD/TimeBar/Fill";
const char* const kTimesUp = "Canvas/HUD/TimeBar/timeText";

class LevelTimeBar : public LevelWorld {};

TEST_F(LevelTimeBar, SixtyTwoStepsFromSixSecondsToTimesUp) {
    scoreLevel(4, 100, 50);
    GameData::TimePlus = 10;
    openLevel();
    until(5.99);
    EXPECT_FLOAT_EQ(fillAt(kFill), 1.0f);
    until(6.02);
    EXPECT_FLOAT_EQ(fillAt(kFill), 61.0f / 62.0f);
    until(7.02);
    EXPECT_FLOAT_EQ(fillAt(kFill), 60.0f / 62.0f);
    until(66.99);
    EXPECT_EQ(textAt(kTimesUp), "");
    EXPECT_FLOAT_EQ(fillAt(kFill), 1.0f / 62.0f);
    until(67.04);
    EXPECT_EQ(textAt(kTimesUp), "Time's Up!");
    EXPECT_FLOAT_EQ(fillAt(kFill), 0.0f);
    until(75);
    EXPECT_EQ(textAt(kTimesUp), "Time's Up!");
    EXPECT_FLOAT_EQ(fillAt(kFill), 0.0f);
}

TEST_F(LevelTimeBar, APauseDelaysOnlyTheRedraw) {
    openLevel();
    untilBoard();
    until(20.5);
    const float before = fillAt(kFill);
    EXPECT_FLOAT_EQ(before, 47.0f / 62.0f);
    click("Canvas/HUD/BtnPause");
    EXPECT_TRUE(GameControll::isPause);
    until(30.5);
    EXPECT_FLOAT_EQ(fillAt(kFill), before);
    click("Canvas/PanelPause/Box/BtnResume");
    until(31.02);
    EXPECT_FLOAT_EQ(fillAt(kFill), 36.0f / 62.0f);
    until(67.04);
    EXPECT_EQ(textAt(kTimesUp), "Time's Up!");
}

TEST_F(LevelTimeBar, ABarWithoutLengthShowsEmpty) {
    for (int time : {-2, -7}) {
        SCOPED_TRACE(time);
        scoreLevel(1, 100, time);
        openLevel();
        until(engine.unscaledTime() + 6.1);
        EXPECT_FLOAT_EQ(fillAt(kFill), 0.0f);
    }
}

TEST_F(LevelTimeBar, TheLevelNumberFollowsTheWordWithoutASpace) {
    for (int level : {7, 12}) {
        scoreLevel(level, 100);
        openLevel();
        frames(1);
        EXPECT_EQ(textAt("Canvas/HUD/Ribbon/LevelText"), "Level" + std::to_string(level));
    }
}

}  // namespace
