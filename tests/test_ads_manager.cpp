#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "services/AdsManager.h"
#include "state/GameData.h"

namespace {

// A scene with one ads controller on our house-ads SDK, stepped on simulated time.
struct AdsTestWorld {
    engine::Engine e{FC_CONTENT_DIR};
    engine::Ref<engine::ads::HouseAds> house;

    explicit AdsTestWorld(engine::ads::HouseAdsTuning tuning = defaultTuning(),
                          engine::ads::Delivery delivery = engine::ads::Delivery::SimulatedTime) {
        e.log().setEcho(false);
        GameData::Gold() = 5;
        auto settings = engine::ads::AdSettings::ForEngine(e);
        settings.houseAds = tuning;
        house = engine::RefTo(&engine::ads::HouseAds::Install(e, settings, delivery));
        e.setSceneFactory([](engine::Engine& engine, const std::string&) {
            engine.CreateObject("Ads").AddComponent<AdsManager>();
        });
        e.LoadSceneNow("T");
    }

    static engine::ads::HouseAdsTuning defaultTuning() {
        engine::ads::HouseAdsTuning t;
        t.loadLatencySeconds = 1;
        t.fillRate = 1;
        t.videoSeconds = 5;
        return t;
    }

    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) e.step(1.0 / 60);
    }

    AdsManager& ads() { return *AdsManager::Instance(); }
    engine::ads::HouseRewardedVideo& video() {
        return static_cast<engine::ads::HouseRewardedVideo&>(*house->RewardBasedVideo());
    }

    // The log lines written since `from`.
    std::vector<std::string> logSince(size_t from) {
        const auto& lines = e.log().lines();
        return {lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end()};
    }
    size_t logSize() { return e.log().lines().size(); }
    long count(const std::string& line) {
        const auto& lines = e.log().lines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

}  // namespace

using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::Delivery;
using engine::ads::HouseAdsTuning;
using Lines = std::vector<std::string>;

namespace {

const std::string kAdLoaded = "HandleAdLoaded event received";
const std::string kAdFailed = "HandleFailedToReceiveAd event received with message: No fill";
const std::string kAdOpened = "HandleAdOpened event received";
const std::string kAdClosed = "HandleAdClosed event received";
const std::string kAdLeft = "HandleAdLeftApplication event received";
const std::string kVideoLoaded = "HandleRewardBasedVideoLoaded event received";
const std::string kVideoFailed =
    "HandleRewardBasedVideoFailedToLoad event received with message: No fill";
const std::string kVideoOpened = "HandleRewardBasedVideoOpened event received";
const std::string kVideoStarted = "HandleRewardBasedVideoStarted event received";
const std::string kVideoClosed = "HandleRewardBasedVideoClosed event received";
const std::string kVideoLeft = "HandleRewardBasedVideoLeftApplication event received";
const std::string kGold = "gold for you";

HouseAdsTuning failing() {
    HouseAdsTuning t = AdsTestWorld::defaultTuning();
    t.fillRate = 0;
    return t;
}

}  // namespace

TEST(AdsManager, StartInitialisesOnceAndRequestsTwoBanners) {
    AdsTestWorld w;
    const auto& settings = engine::ads::AdSettings::ForEngine(w.e);
    engine::GameObject* object = &w.ads().gameObject();
    EXPECT_EQ(object->name, "AdsManager");
    EXPECT_TRUE(object->persistent());
    EXPECT_EQ(w.house->initializeCount(), 1);
    EXPECT_EQ(w.house->appId(), settings.ids.application);
    EXPECT_EQ(w.video().adUnitId(), settings.ids.rewardedVideo);
    EXPECT_EQ(w.house->banners().size(), 1u);

    w.e.step(1.0 / 60);  // the first frame asks for the second banner
    ASSERT_EQ(w.house->banners().size(), 2u);
    for (auto& banner : w.house->banners()) {
        EXPECT_EQ(banner->adUnitId(), settings.ids.banner);
        EXPECT_EQ(banner->size().width, AdSize::FullWidth);
        EXPECT_EQ(banner->position(), AdPosition::Bottom);
    }
    EXPECT_TRUE(w.logSince(0).empty());

    w.run(1.1);
    EXPECT_EQ(w.logSince(0), (Lines{kAdLoaded, kVideoLoaded, kAdLoaded, kAdLoaded}));
    // Both loaded handlers showed the banner held at that moment: the second.
    EXPECT_FALSE(w.house->banners()[0]->onScreen());
    EXPECT_TRUE(w.house->banners()[1]->onScreen());
    EXPECT_EQ(w.house->bannerOnScreen(), w.house->banners()[1].get());
}

TEST(AdsManager, FailedInterstitialShowsNothingThenLoadsForTheNextShow) {
    AdsTestWorld w(failing());
    w.run(1.1);
    EXPECT_EQ(w.logSince(0), (Lines{kAdFailed, kVideoFailed, kAdFailed, kAdFailed}));
    EXPECT_EQ(w.house->bannerOnScreen(), nullptr);

    w.house->tuning().fillRate = 1;
    size_t mark = w.logSize();
    w.ads().ShowInterstitial();
    w.run(1.1);
    EXPECT_EQ(w.house->interstitialOnScreen(), nullptr);  // the finished load shows nothing
    EXPECT_EQ(w.logSince(mark), Lines{kAdLoaded});

    mark = w.logSize();
    w.ads().ShowInterstitial();
    EXPECT_NE(w.house->interstitialOnScreen(), nullptr);
    w.e.step(1.0 / 60);
    EXPECT_EQ(w.logSince(mark), Lines{kAdOpened});
}

TEST(AdsManager, ShowRightAfterACloseShowsNothingAndLoadsOnceMore) {
    AdsTestWorld w;
    w.run(1.1);
    w.ads().ShowInterstitial();
    w.e.step(1.0 / 60);
    w.house->closeInterstitial();
    size_t mark = w.logSize();
    w.e.step(1.0 / 60);
    EXPECT_EQ(w.logSince(mark), Lines{kAdClosed});  // its handler starts the next load

    w.ads().ShowInterstitial();
    EXPECT_EQ(w.house->interstitialOnScreen(), nullptr);
    w.run(1.1);
    EXPECT_EQ(w.logSince(mark), (Lines{kAdClosed, kAdLoaded, kAdLoaded}));
    w.ads().ShowInterstitial();
    EXPECT_NE(w.house->interstitialOnScreen(), nullptr);
}

TEST(AdsManager, EachRewardOfAnyAmountAddsOneGoldAndSavesIt) {
    struct Case {
        double amount;
        std::string type;
        std::string line;
    };
    const Case cases[] = {
        {1, "gold", "HandleRewardBasedVideoRewarded event received for 1 gold"},
        {0.5, "coins", "HandleRewardBasedVideoRewarded event received for 0.5 coins"},
        {25, "gems", "HandleRewardBasedVideoRewarded event received for 25 gems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HouseAdsTuning t = AdsTestWorld::defaultTuning();
        t.rewardAmount = c.amount;
        t.rewardType = c.type;
        AdsTestWorld w(t);
        for (int watched = 1; watched <= 2; ++watched) {
            w.run(1.1);
            size_t mark = w.logSize();
            w.ads().ShowVideoReward();
            w.run(5.1);
            EXPECT_EQ(w.logSince(mark),
                      (Lines{kVideoOpened, kVideoStarted, c.line, kGold, kVideoClosed}));
            EXPECT_EQ(GameData::Gold(), 5 + watched);
            EXPECT_EQ(w.e.store().GetInt("Gold"), 5 + watched);
        }
    }
}

TEST(AdsManager, VideoClosedBeforeItsEndGivesNoGoldButReloads) {
    AdsTestWorld w;
    w.run(1.1);
    w.ads().ShowVideoReward();
    w.run(2);
    w.house->closeVideo();
    size_t mark = w.logSize();
    w.run(5);
    EXPECT_EQ(w.logSince(mark), (Lines{kVideoClosed, kVideoLoaded}));
    EXPECT_EQ(GameData::Gold(), 5);
    EXPECT_FALSE(w.e.store().HasKey("Gold"));
}

TEST(AdsManager, FailedVideoStaysUnavailableForTheRun) {
    AdsTestWorld w(failing());
    w.run(1.1);
    w.house->tuning().fillRate = 1;
    size_t mark = w.logSize();
    w.ads().ShowVideoReward();
    w.ads().IsVideoRewardAvailable();
    w.run(10);
    EXPECT_EQ(w.house->videoOnScreen(), nullptr);
    EXPECT_TRUE(w.logSince(mark).empty());
    EXPECT_EQ(w.video().loadCount(), 1);
    EXPECT_EQ(GameData::Gold(), 5);
}

TEST(AdsManager, IsVideoRewardAvailableShowsALoadedVideo) {
    AdsTestWorld w;
    w.run(1.1);
    size_t mark = w.logSize();
    w.ads().IsVideoRewardAvailable();
    EXPECT_NE(w.house->videoOnScreen(), nullptr);
    w.e.step(1.0 / 60);
    EXPECT_EQ(w.logSince(mark), (Lines{kVideoOpened, kVideoStarted}));
}

TEST(AdsManager, EveryShownAdEventWritesItsLine) {
    AdsTestWorld w;
    w.run(1.1);
    struct Case {
        const char* name;
        std::function<void()> act;
        Lines lines;
    };
    const Case cases[] = {
        {"banner tap", [&] { w.house->tapBanner(); }, {kAdOpened, kAdLeft, kAdClosed}},
        {"interstitial",
         [&] {
             w.ads().ShowInterstitial();
             w.house->tapInterstitial();
             w.house->closeInterstitial();
         },
         {kAdOpened, kAdLeft, kAdClosed}},
        {"video",
         [&] {
             w.ads().ShowVideoReward();
             w.house->tapVideo();
             w.house->closeVideo();
         },
         {kVideoOpened, kVideoStarted, kVideoLeft, kVideoClosed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t mark = w.logSize();
        c.act();
        w.e.step(1.0 / 60);
        EXPECT_EQ(w.logSince(mark), c.lines);
        w.run(1.1);  // the closed ad reloads
    }
}

TEST(AdsManager, InstanceKeepsTheFirstControllerAcrossSceneLoads) {
    AdsTestWorld w;
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    w.e.step(1.0 / 60);
    for (int load = 0; load < 3; ++load) {
        w.e.LoadScene("T");  // brings a second controller each time
        w.e.step(1.0 / 60);
        EXPECT_EQ(AdsManager::Instance(), first);
        long controllers = 0;
        for (auto* o : w.e.objects()) controllers += o->GetComponent<AdsManager>() != nullptr;
        EXPECT_EQ(controllers, 1);
        EXPECT_EQ(w.e.FindPath("Ads"), nullptr);
    }
    // The later ones never initialised the SDK, asked for a banner or took the video's events.
    EXPECT_EQ(w.house->initializeCount(), 1);
    EXPECT_EQ(w.house->banners().size(), 2u);
    w.run(1.1);
    EXPECT_EQ(w.count(kVideoLoaded), 1);
    w.ads().ShowVideoReward();
    w.run(5.1);
    EXPECT_EQ(w.count(kGold), 1);
    EXPECT_EQ(GameData::Gold(), 6);
}

TEST(AdsManager, EventsFromTheWorkerThreadReachTheHandlersOnTheMainThread) {
    HouseAdsTuning t = AdsTestWorld::defaultTuning();
    t.loadLatencySeconds = 0;
    AdsTestWorld w(t, Delivery::WorkerThread);
    ASSERT_EQ(w.house->delivery(), Delivery::WorkerThread);
    std::vector<std::thread::id> handlerThreads;
    w.video().OnAdLoaded += [&](engine::ads::AdObject&, const engine::ads::EventArgs&) {
        handlerThreads.push_back(std::this_thread::get_id());
    };
    // Posted by the worker, the events wait for the next frame.
    ASSERT_TRUE(w.house->waitUntilPosted(60));
    EXPECT_TRUE(w.logSince(0).empty());

    auto stepUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            ASSERT_TRUE(w.house->waitUntilPosted(60));
            w.e.step(1.0 / 60);
        }
        ASSERT_TRUE(done());
    };
    stepUntil([&] { return w.logSize() == 4; });
    EXPECT_EQ(w.count(kAdLoaded), 3);
    EXPECT_EQ(w.count(kVideoLoaded), 1);
    EXPECT_EQ(handlerThreads, std::vector<std::thread::id>{std::this_thread::get_id()});

    w.ads().ShowVideoReward();
    stepUntil([&] { return w.count(kVideoLoaded) == 2; });  // watched, closed and reloaded
    EXPECT_EQ(w.count(kGold), 1);
    EXPECT_EQ(GameData::Gold(), 6);
    EXPECT_EQ(w.e.store().GetInt("Gold"), 6);
    EXPECT_EQ(handlerThreads.size(), 2u);
    EXPECT_EQ(handlerThreads.back(), std::this_thread::get_id());
}
