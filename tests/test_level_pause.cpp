#include <gtest/gtest.h>

#include <vector>

#include "LevelWorld.h"
#include "platform/Api.h"
#include "platform/store/Store.h"

namespace {

const char* const kPausePanel = "Canvas/PanelPause";
const char* const kTimer = "Canvas/HUD/TimeBar/TimerBox/Timer";

class LevelPause : public LevelWorld {};

TEST_F(LevelPause, TheControlPausesAndResumeGoesOnWhereTheClockStopped) {
    openLevel();
    untilBoard();
    until(engine.unscaledTime() + 5);
    click("Canvas/HUD/BtnPause");
    frames(3);
    ASSERT_TRUE(shown(kPausePanel));
    EXPECT_FLOAT_EQ(fillAt(kPausePanel), 1.0f);
    until(engine.unscaledTime() + 1.6);  // clock checks started before the pause finish
    const std::string stopped = textAt(kTimer);
    until(engine.unscaledTime() + 8);
    EXPECT_EQ(textAt(kTimer), stopped);
    click("Canvas/PanelPause/Box/BtnResume");
    EXPECT_FALSE(GameControll::isPause());
    EXPECT_FALSE(shown(kPausePanel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    until(engine.unscaledTime() + 3);
    EXPECT_LT(std::stoi(textAt(kTimer)), std::stoi(stopped));
    EXPECT_EQ(count("EAT"), 1);
}

TEST_F(LevelPause, OneBackKeyPausesAndOneResumes) {
    openLevel();
    untilBoard();
    frames(30);
    back();
    EXPECT_TRUE(GameControll::isPause());
    frames(3);
    ASSERT_TRUE(shown(kPausePanel));
    for (int round = 0; round < 2; ++round) {
        back();
        frames(3);
        EXPECT_FALSE(GameControll::isPause()) << "round " << round;
        EXPECT_FALSE(shown(kPausePanel));
        back();
        frames(3);
        EXPECT_TRUE(GameControll::isPause()) << "round " << round;
        EXPECT_TRUE(shown(kPausePanel));
    }
}

// Leaving the game (a hidden page, a window losing focus) pauses a running level and saves
// what is pending, since a phone may end a left app unasked; an ended level stays ended.
TEST_F(LevelPause, LeavingTheGamePausesARunningLevelAndSaves) {
    openLevel();
    untilBoard();
    frames(30);
    std::vector<bool> saves;
    engine.store().onSaved([&saves](bool ok) { saves.push_back(ok); });
    engine.store().SetInt("LeaveCheck", 7);
    engine.runApplicationPause();
    EXPECT_TRUE(GameControll::isPause());
    EXPECT_EQ(saves, std::vector<bool>{true}) << "one save, told to the host";
    frames(3);
    EXPECT_TRUE(shown(kPausePanel));
    click("Canvas/PanelPause/Box/BtnResume");
    EXPECT_FALSE(GameControll::isPause());
}

TEST_F(LevelPause, LeavingAfterTheLevelEndedPausesNothing) {
    openLevel();
    untilBoard();
    endLevel(0.5);
    engine.runApplicationPause();
    EXPECT_FALSE(GameControll::isPause());
    frames(3);
    EXPECT_FALSE(shown(kPausePanel));
}

TEST_F(LevelPause, MenuLeavesForTheMainMenuSavingNothing) {
    scoreLevel(2, 0);
    openLevel();
    untilBoard();
    click("Canvas/HUD/BtnPause");
    frames(3);
    click("Canvas/PanelPause/Box/BtnMenu");
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Map");
    EXPECT_FALSE(GameData::NextLevel());
    EXPECT_TRUE(GameControll::isPause());  // the next level start clears it
    for (auto& e : engine.store().entries()) EXPECT_EQ(e.first, "FirstTime");
}

TEST_F(LevelPause, APanelShownWithoutThePauseShowsItsImageEmpty) {
    openLevel();
    frames(1);
    at(kPausePanel).SetActive(true);
    frames(2);
    EXPECT_FLOAT_EQ(fillAt(kPausePanel), 0.0f);
}

}  // namespace
