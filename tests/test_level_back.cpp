#include <gtest/gtest.h>

#include <string>

#include "LevelWorld.h"
#include "level/PanelGameOver.h"
#include "platform/ads/HouseAds.h"
#include "platform/store/Store.h"
#include "services/AdsManager.h"

namespace {

const char* const kCapture = "Canvas/PanelScreenshot";

class LevelBack : public LevelWorld {
  protected:
    // Steps until the result is decided and recorded.
    void untilResult() {
        auto* panel = at("Canvas/PanelGameOver").GetComponent<PanelGameOver>();
        while (!panel || !panel->decided()) {
            frames(1);
            panel = at("Canvas/PanelGameOver").GetComponent<PanelGameOver>();
        }
    }
};

TEST_F(LevelBack, OnTheResultPanelBackWaitsForTheResultThenDoesWhatHomeDoes) {
    scoreLevel(3, 0);
    openLevel();
    untilBoard();
    GameData::Score() = 40;
    board()->EndLevel();
    frames(2);
    back();  // before the result: taken by the panel, acts on nothing
    until(engine.unscaledTime() + 0.5);
    EXPECT_EQ(engine.sceneName(), "MainGame");
    EXPECT_FALSE(GameControll::isPause());
    untilResult();
    EXPECT_EQ(engine.sceneName(), "MainGame");
    const int eats = count("EAT");
    back();
    EXPECT_EQ(count("EAT"), eats + 1);
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "Map");
    EXPECT_FALSE(GameData::NextLevel()) << "Home opens the main menu";
    EXPECT_EQ(engine.store().GetInt("HIGH3"), 40);
    EXPECT_EQ(engine.store().GetInt("LEVEL3"), 3);
}

TEST_F(LevelBack, BackClosesTheSharePanelFirstAndOnlyIt) {
    openLevel();
    untilBoard();
    endLevel(0.1);
    untilResult();
    frames(1);  // the share button is wired before its first frame
    click(kGameOverPanel + "Buttons/BtnShare");
    frames(2);
    ASSERT_TRUE(shown(kCapture));
    back();
    EXPECT_FALSE(shown(kCapture));
    EXPECT_FALSE(shown("Canvas/ScreenshotCancel"));
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "MainGame") << "the result panel underneath saw nothing";
    back();
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "Map");
}

TEST_F(LevelBack, BackOverAnInterstitialClosesItAndLeavesTheResultPanelAlone) {
    openLevel();
    untilBoard();
    endLevel(0.1);
    untilResult();
    auto* house = engine.FindObjectOfType<engine::ads::HouseAds>();
    ASSERT_NE(house, nullptr);
    AdsManager::Instance()->ShowInterstitial();
    frames(1);
    ASSERT_NE(house->interstitialOnScreen(), nullptr);
    const int eats = count("EAT");
    back();
    EXPECT_EQ(house->interstitialOnScreen(), nullptr);
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "MainGame");
    EXPECT_EQ(count("EAT"), eats) << "no button of the panel acted";
}

}  // namespace
