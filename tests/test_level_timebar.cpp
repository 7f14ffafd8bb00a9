#include <gtest/gtest.h>

#include <string>

#include "LevelWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"

namespace {

const char* const kFill = "Canvas/HUD/TimeBar/Fill";
const char* const kTimesUp = "Canvas/HUD/TimeBar/timeText";
const char* const kTimer = "Canvas/HUD/TimeBar/TimerBox/Timer";

class LevelTimeBar : public LevelWorld {
  protected:
    // The bar as the timer text says it should be, of a level of `seconds`.
    float barOfTimer(int seconds) {
        return static_cast<float>(std::stoi(textAt(kTimer))) / static_cast<float>(seconds);
    }
};

TEST_F(LevelTimeBar, BarAndTimerFollowTheBoardClockAndTimesUpComesWhenTapsStop) {
    scoreLevel(4, 100, 50);
    GameData::TimePlus() = 10;
    openLevel();
    untilBoard();
    EXPECT_FLOAT_EQ(fillAt(kFill), 1.0f);
    long long overAt = -1, upAt = -1;
    while (upAt < 0 && engine.unscaledTime() < 100) {
        frames(1);
        if (GameControll::isGameOver() && overAt < 0) overAt = engine.frameCount();
        if (textAt(kTimesUp) == "Time's Up!") upAt = engine.frameCount();
        if (upAt < 0) {
            ASSERT_FLOAT_EQ(fillAt(kFill), barOfTimer(60)) << engine.unscaledTime();
        }
    }
    ASSERT_GE(overAt, 0);
    // The board sets its end after the frame's steps; it refuses taps from the next frame on.
    EXPECT_LE(upAt - overAt, 1);
    EXPECT_EQ(textAt(kTimer), "0");
    EXPECT_FLOAT_EQ(fillAt(kFill), 0.0f);
    until(engine.unscaledTime() + 8);
    EXPECT_EQ(textAt(kTimesUp), "Time's Up!");
    EXPECT_EQ(textAt(kTimer), "0");
    EXPECT_FLOAT_EQ(fillAt(kFill), 0.0f);
}

TEST_F(LevelTimeBar, APauseStopsBarAndTimerAlike) {
    openLevel();
    untilBoard();
    until(20.5);
    const float bar = fillAt(kFill);
    const std::string timer = textAt(kTimer);
    EXPECT_LT(bar, 1.0f);
    EXPECT_FLOAT_EQ(bar, barOfTimer(60));
    click("Canvas/HUD/BtnPause");
    EXPECT_TRUE(GameControll::isPause());
    while (engine.unscaledTime() < 30.5) {
        frames(1);
        ASSERT_FLOAT_EQ(fillAt(kFill), bar) << engine.unscaledTime();
        ASSERT_EQ(textAt(kTimer), timer) << engine.unscaledTime();
    }
    click("Canvas/PanelPause/Box/BtnResume");
    for (int i = 0; i < 60 * 5; ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(fillAt(kFill), barOfTimer(60)) << engine.unscaledTime();
    }
    EXPECT_LT(fillAt(kFill), bar);
    EXPECT_EQ(textAt(kTimesUp), "");
}

TEST_F(LevelTimeBar, ThePauseControlActsOnlyWhileTheBoardPlays) {
    engine.store().SetInt("FirstTime", 1);  // no help card over the HUD
    openLevel();
    frames(1);
    auto* control = at("Canvas/HUD/BtnPause").GetComponent<engine::Button>();
    EXPECT_FALSE(control->interactable) << "countdown";
    tap("Canvas/HUD/BtnPause");
    untilBoard();
    frames(1);
    EXPECT_FALSE(GameControll::isPause()) << "a press in the countdown did nothing";
    EXPECT_TRUE(control->interactable);
    tap("Canvas/HUD/BtnPause");
    EXPECT_TRUE(GameControll::isPause());
    click("Canvas/PanelPause/Box/BtnResume");
    endLevel(0.1);
    EXPECT_FALSE(control->interactable) << "over";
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
