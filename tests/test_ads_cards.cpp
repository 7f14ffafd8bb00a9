#include <gtest/gtest.h>

#include <string>

#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAdCards.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHit.h"

using namespace engine;
using namespace engine::ads;

namespace {

// The house-ads SDK under a scene whose own canvas has a full-screen button.
struct CardWorld {
    Engine e{FC_CONTENT_DIR};
    Ref<HouseAds> house;
    int gamePresses = 0;

    CardWorld() {
        e.log().setEcho(false);
        AdSettings settings = AdSettings::ForEngine(e);
        settings.houseAds.loadLatencySeconds = 0;
        settings.houseAds.videoSeconds = 5;
        settings.houseAds.rewardAmount = 1;
        settings.houseAds.rewardType = "gold";
        house = RefTo(&HouseAds::Install(e, settings, Delivery::SimulatedTime));
        e.setSceneFactory([this](Engine& engine, const std::string&) {
            GameObject& canvas = engine.CreateObject("Canvas");
            canvas.AddComponent<Canvas>().sortingOrder = 100;
            GameObject& button = engine.CreateObject("Play");
            button.SetParent(&canvas);
            RectTransform& rt = rectTransformOf(button);
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.sizeDelta = {0, 0};
            button.AddComponent<Image>();
            button.AddComponent<Button>().onClick.AddListener([this] { ++gamePresses; });
        });
        e.LoadSceneNow("Level");
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e.step(1.0 / 60);
    }
    GameObject& at(const std::string& path) {
        GameObject* o = e.FindPath("HouseAds/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    void press(const std::string& path) { at(path).GetComponent<Button>()->onClick.Invoke(); }
    // The button a press at this canvas point reaches.
    GameObject* pressedAt(Vec2 point) {
        Button* b = hitTestUi(e, point).button;
        return b ? &b->gameObject() : nullptr;
    }
};

}  // namespace

TEST(AdsCards, BannerIsAFullWidthStripAtTheBottom) {
    CardWorld w;
    auto banner = w.house->CreateBanner("unit", AdSize::AdaptiveFullWidth(), AdPosition::Bottom);
    banner->LoadAd(AdRequest::Builder().Build());
    banner->Show();
    w.run(0.1);
    ASSERT_TRUE(w.shown("Banner"));
    const float h = HouseAdCards::kBannerHeight;
    EXPECT_EQ(rectTransformOf(w.at("Banner")).rect(), (Rect{0, 800 - h, 480, h}));
    EXPECT_EQ(w.pressedAt({240, 800 - h / 2}), &w.at("Banner"));
    EXPECT_EQ(w.pressedAt({240, 400}), w.e.FindPath("Canvas/Play"));  // the rest is the game's
}

TEST(AdsCards, InterstitialCardCoversTheGameUntilItsCloseButton) {
    CardWorld w;
    auto ad = w.house->CreateInterstitial("unit");
    int closed = 0;
    ad->OnAdClosed += [&](AdObject&, const EventArgs&) { ++closed; };
    ad->LoadAd(AdRequest::Builder().Build());
    w.run(0.1);
    EXPECT_FALSE(w.shown("Interstitial"));
    ad->Show();
    w.run(0.1);
    ASSERT_TRUE(w.shown("Interstitial"));
    EXPECT_EQ(w.pressedAt({240, 400}), nullptr);  // the game gets no press through it
    EXPECT_EQ(w.pressedAt({10, 790}), nullptr);
    EXPECT_EQ(w.pressedAt(rectTransformOf(w.at("Interstitial/Close")).rect().center()),
              &w.at("Interstitial/Close"));

    w.e.LoadSceneNow("Level");  // the card stays across scene loads
    w.run(0.1);
    ASSERT_TRUE(w.shown("Interstitial"));
    w.press("Interstitial/Close");
    w.run(0.1);
    EXPECT_FALSE(w.shown("Interstitial"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.pressedAt({240, 400}), w.e.FindPath("Canvas/Play"));
}

// A rewarded video loaded and put on screen; its rewards are counted into `rewards`.
void showVideo(CardWorld& w, int& rewards) {
    auto video = w.house->RewardBasedVideo();
    video->OnAdRewarded += [&rewards](AdObject&, const Reward&) { ++rewards; };
    video->LoadAd(AdRequest::Builder().Build(), "unit");
    w.run(0.1);
    video->Show();
}

TEST(AdsCards, VideoCardFillsItsBarAndCountsDown) {
    CardWorld w;
    int rewards = 0;
    showVideo(w, rewards);
    w.run(2.5);
    ASSERT_TRUE(w.shown("Video"));
    EXPECT_NEAR(w.at("Video/Card/Bar/Fill").GetComponent<Image>()->fillAmount, 0.5, 0.02);
    EXPECT_EQ(w.at("Video/Card/Countdown").GetComponent<Text>()->text, "Reward in 3 s");
    EXPECT_EQ(w.at("Video/Card/Reward").GetComponent<Text>()->text, "+1 gold");
    const Vec2 fruitBefore = rectTransformOf(w.at("Video/Card/Screen/Dau")).anchoredPosition;
    w.run(0.5);
    const Vec2 fruitAfter = rectTransformOf(w.at("Video/Card/Screen/Dau")).anchoredPosition;
    EXPECT_NE(fruitAfter.y, fruitBefore.y);  // the card is animated

    w.press("Video/Close");  // before the end: no reward
    w.run(0.1);
    EXPECT_FALSE(w.shown("Video"));
    EXPECT_EQ(rewards, 0);
}

TEST(AdsCards, VideoWatchedToTheEndClosesItself) {
    CardWorld w;
    int rewards = 0;
    showVideo(w, rewards);
    w.run(5.1);
    EXPECT_FALSE(w.shown("Video"));
    EXPECT_EQ(rewards, 1);
}
