#include <gtest/gtest.h>

#include <string>

#include "MapWorld.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "platform/components/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

namespace {

class MenuBack : public MapWorld {
  protected:
    engine::ads::HouseAds& house() { return *engine.FindObjectOfType<engine::ads::HouseAds>(); }
    // Steps until the ads have loaded, at most 20 s.
    void untilAdsLoaded() {
        for (int i = 0; i < 60 * 20; ++i) {
            if (house().RewardBasedVideo()->IsLoaded()) return;
            frames(1);
        }
        FAIL() << "no video loaded";
    }
    bool adOnScreen() { return house().videoOnScreen() || house().interstitialOnScreen(); }
};

struct Ad {
    const char* name;
    void (AdsManager::*show)();
};

class MenuBackOverAd : public MenuBack, public ::testing::WithParamInterface<Ad> {};

TEST_P(MenuBackOverAd, ClosesTheAdAndReachesNothingElse) {
    const Ad& ad = GetParam();
    openMenu();
    untilAdsLoaded();
    const int gold = GameData::Gold();
    (AdsManager::Instance()->*ad.show)();
    frames(1);
    ASSERT_TRUE(adOnScreen());
    back();
    EXPECT_FALSE(adOnScreen());
    EXPECT_FALSE(shown(kQuit)) << "no quit dialog behind the ad";
    EXPECT_TRUE(shown(kMenu));
    frames(60);
    EXPECT_EQ(GameData::Gold(), gold) << "closed without a reward";
    EXPECT_FALSE(engine.quitRequested());
    back();  // the ad is gone: the next press is the menu's again
    EXPECT_TRUE(shown(kQuit));
    EXPECT_FALSE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuBackOverAd,
                         ::testing::Values(Ad{"video", &AdsManager::ShowVideoReward},
                                           Ad{"interstitial", &AdsManager::ShowInterstitial}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBack, TwoBackPressesDuringAVideoNeverQuit) {
    openMenu();
    untilAdsLoaded();
    AdsManager::Instance()->ShowVideoReward();
    frames(1);
    back();
    back();
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_FALSE(adOnScreen());
}

TEST_F(MenuBack, ALockedCardShakesAndClicksThenRestsWhereItWas) {
    openWorldMap();
    auto& rect = engine::rectTransformOf(at(card(3)));
    const float rest = rect.anchoredPosition.x;
    engine::AudioSource* click = SoundController::Intance()->sourceOf(SoundController::CLICK);
    click->Stop();
    tap(card(3));
    EXPECT_TRUE(click->isPlaying());
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        widest = std::max(widest, std::abs(rect.anchoredPosition.x - rest));
    }
    EXPECT_GT(widest, 3.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, rest);
    EXPECT_FALSE(shown("Canvas/Shop")) << "still locked";
}

}  // namespace

// In a browser there is nothing to quit to: the back key on the menu asks nothing.
TEST_F(MenuBack, WhereTheHostCannotQuitTheBackKeyOnTheMenuAsksNothing) {
    engine.canQuit = false;
    openMenu();
    for (int press = 0; press < 2; ++press) {
        back();
        frames(2);
        EXPECT_FALSE(shown(kQuit)) << "press " << press;
        EXPECT_FALSE(engine.quitRequested()) << "press " << press;
    }
    EXPECT_TRUE(shown(kMenu));
}
