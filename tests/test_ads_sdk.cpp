#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "platform/ads/LoadQueue.h"
#include "platform/ads/MobileAds.h"
#include "platform/content/ContentError.h"
#include "platform/core/Engine.h"

using namespace engine;
using namespace engine::ads;

namespace {

// Writes what happens, in order, with the frame it happened in.
struct Journal : Behaviour {
    std::vector<std::string>* lines = nullptr;
    void Update() override {
        lines->push_back("update " + std::to_string(Engine::current().frameCount()));
    }
};

struct SdkWorld {
    Engine e{FC_CONTENT_DIR};
    Ref<HouseAds> house;
    std::vector<std::string> lines;

    explicit SdkWorld(double latency = 0.5, double fill = 1) {
        e.log().setEcho(false);
        AdSettings settings = AdSettings::ForEngine(e);
        settings.houseAds.loadLatencySeconds = latency;
        settings.houseAds.fillRate = fill;
        settings.houseAds.videoSeconds = 5;
        settings.houseAds.rewardType = "gold";
        settings.houseAds.rewardAmount = 2.5;
        house = RefTo(&HouseAds::Install(e, settings, Delivery::SimulatedTime));
        e.CreateObject("Journal").AddComponent<Journal>().lines = &lines;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e.step(1.0 / 60);
    }
    std::string frame() const { return std::to_string(e.frameCount()); }

    template <class Ad>
    void journal(Ad& ad) {
        auto note = [this](const char* what) {
            return [this, what](AdObject&, const EventArgs&) {
                lines.push_back(std::string(what) + " " + frame());
            };
        };
        ad.OnAdLoaded += note("loaded");
        ad.OnAdFailedToLoad += [this](AdObject&, const AdFailedToLoadEventArgs& args) {
            lines.push_back("failed " + args.Message);
        };
        ad.OnAdOpening += note("opened");
        ad.OnAdClosed += note("closed");
        ad.OnAdLeavingApplication += note("left");
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind("update", 0) != 0) out.push_back(l);
        return out;
    }
};

}  // namespace

TEST(AdsSdk, LoadFinishesAfterItsLatencyAtTheStartOfAFrame) {
    SdkWorld w(0.5);
    auto ad = w.house->CreateInterstitial("unit");
    w.journal(*ad);
    ad->LoadAd(AdRequest::Builder().Build());
    w.run(0.49);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(w.events().empty());
    w.run(0.05);
    ASSERT_TRUE(ad->IsLoaded());
    ASSERT_EQ(w.events().size(), 1u);
    // Delivered before any behaviour's every-frame step of that frame.
    const std::string frame = w.events()[0].substr(std::string("loaded ").size());
    auto at = std::find(w.lines.begin(), w.lines.end(), "loaded " + frame);
    ASSERT_NE(at, w.lines.begin());
    EXPECT_NE(*(at - 1), "update " + frame);
    EXPECT_EQ(*(at + 1), "update " + frame);
}

TEST(AdsSdk, FillRateDecidesEachLoad) {
    struct Case {
        double fill;
        int filledMin, filledMax;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 40, 40}, Case{0.5, 10, 30}}) {
        SCOPED_TRACE(c.fill);
        SdkWorld w(0, c.fill);
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 40; ++i) {
            ads.push_back(w.house->CreateInterstitial("unit"));
            w.journal(*ads.back());
            ads.back()->LoadAd(AdRequest::Builder().Build());
        }
        w.run(0.1);
        int filled = 0;
        for (auto& ad : ads) filled += ad->IsLoaded();
        EXPECT_GE(filled, c.filledMin);
        EXPECT_LE(filled, c.filledMax);
        auto events = w.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "failed No fill"), 40 - filled);
    }
}

TEST(AdsSdk, ShowingNothingLoadedDoesNothing) {
    SdkWorld w(0.5, 0);
    auto interstitial = w.house->CreateInterstitial("unit");
    auto video = w.house->RewardBasedVideo();
    w.journal(*interstitial);
    interstitial->Show();
    video->Show();
    interstitial->LoadAd(AdRequest::Builder().Build());
    video->LoadAd(AdRequest::Builder().Build(), "video");
    w.run(1);
    interstitial->Show();
    video->Show();
    w.run(0.1);
    EXPECT_EQ(w.house->interstitialOnScreen(), nullptr);
    EXPECT_EQ(w.house->videoOnScreen(), nullptr);
    EXPECT_EQ(w.events(), std::vector<std::string>{"failed No fill"});
}

TEST(AdsSdk, RewardedVideoRewardsAtItsEndThenCloses) {
    SdkWorld w(0);
    auto video = w.house->RewardBasedVideo();
    EXPECT_EQ(video, w.house->RewardBasedVideo());  // one shared object
    std::vector<std::string> events;
    video->OnAdOpening += [&](AdObject&, const EventArgs&) { events.push_back("opened"); };
    video->OnAdStarted += [&](AdObject&, const EventArgs&) { events.push_back("started"); };
    video->OnAdRewarded += [&](AdObject& sender, const Reward& r) {
        EXPECT_EQ(&sender, video.get());
        events.push_back("rewarded " + r.Type + " " + std::to_string(r.Amount));
    };
    video->OnAdClosed += [&](AdObject&, const EventArgs&) { events.push_back("closed"); };
    video->LoadAd(AdRequest::Builder().Build(), "video");
    w.run(0.1);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    EXPECT_FALSE(video->IsLoaded());
    w.run(2.5);
    auto* onScreen = w.house->videoOnScreen();
    ASSERT_NE(onScreen, nullptr);
    EXPECT_NEAR(onScreen->progress(), 0.5, 0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "started"}));
    w.run(2.6);
    EXPECT_EQ(w.house->videoOnScreen(), nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"opened", "started", "rewarded gold 2.500000", "closed"}));
}

TEST(AdsSdk, VideoClosedBeforeItsEndGivesNoReward) {
    SdkWorld w(0);
    auto video = w.house->RewardBasedVideo();
    int rewards = 0, closes = 0;
    video->OnAdRewarded += [&](AdObject&, const Reward&) { ++rewards; };
    video->OnAdClosed += [&](AdObject&, const EventArgs&) { ++closes; };
    video->LoadAd(AdRequest::Builder().Build(), "video");
    w.run(0.1);
    video->Show();
    w.run(4.9);
    w.house->closeVideo();
    w.run(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

TEST(AdsSdk, OneSdkPerEngineThatSurvivesSceneLoadsAndEndsWithIt) {
    auto firstEngine = std::make_unique<Engine>(FC_CONTENT_DIR);
    firstEngine->log().setEcho(false);
    firstEngine->setSceneFactory([](Engine&, const std::string&) {});
    AdsSdk* sdk = &MobileAds::Sdk();
    EXPECT_EQ(&MobileAds::Sdk(), sdk);
    firstEngine->LoadSceneNow("A");
    firstEngine->step(1.0 / 60);
    EXPECT_EQ(&MobileAds::Sdk(), sdk);
    GameObject* object = firstEngine->FindPath("HouseAds");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->persistent());
    EXPECT_EQ(object->GetComponent<HouseAds>()->delivery(), Delivery::SimulatedTime);
    firstEngine.reset();

    Engine second(FC_CONTENT_DIR);
    second.log().setEcho(false);
    MobileAds::Sdk();  // a fresh one for the new engine
    EXPECT_NE(second.FindPath("HouseAds"), nullptr);
}

TEST(AdsSdk, EngineEndsWhileTheWorkerWaitsOnALoad) {
    auto e = std::make_unique<Engine>(FC_CONTENT_DIR);
    AdSettings settings = AdSettings::ForEngine(*e);
    settings.houseAds.loadLatencySeconds = 60;
    HouseAds& house = HouseAds::Install(*e, settings, Delivery::WorkerThread);
    auto ad = house.CreateInterstitial("unit");
    ad->LoadAd(AdRequest::Builder().Build());
    e.reset();  // stops the worker at once; the ad outlives its SDK harmlessly
    ad->LoadAd(AdRequest::Builder().Build());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
}

// ---------------------------------------------------------------- settings

TEST(AdsSettings, ShippedFileHasTheIdentifiersAndDefaults) {
    AdSettings s = AdSettings::Load(AdSettings::fileIn(FC_CONTENT_DIR));
    for (const std::string* id :
         {&s.ids.application, &s.ids.banner, &s.ids.interstitial, &s.ids.rewardedVideo})
        EXPECT_FALSE(id->empty());
    EXPECT_DOUBLE_EQ(s.houseAds.loadLatencySeconds, 1);
    EXPECT_DOUBLE_EQ(s.houseAds.fillRate, 1);
    EXPECT_DOUBLE_EQ(s.houseAds.videoSeconds, 5);
}

TEST(AdsSettings, BadFileNamesTheFileAndTheField) {
    std::ifstream in(AdSettings::fileIn(FC_CONTENT_DIR));
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {with("\"banner\":", "\"bannr\":"), "field \"ids.banner\": missing"},
        {with("\"fillRate\": 1.0", "\"fillRate\": 2"),
         "field \"houseAds.fillRate\": must be from 0 to 1"},
        {with("\"seed\": 1", "\"seed\": \"one\""), "field \"houseAds.seed\": must be a number"},
        {with("\"houseAds\": {", "\"houseAds\": {\"extra\": 1,"),
         "field \"houseAds.extra\": is not a known field"},
        {with("\"ids\"", "\"identifiers\""), "field \"identifiers\": is not a known field"},
        {"{", "not valid JSON"},
    };
    const std::string file = std::filesystem::temp_directory_path() /
                             ("fc_ads_settings_" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            AdSettings::Load(file);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(file);
}

// Loads submitted while the worker sleeps until an earlier one is due move the queue's storage;
// the sleeping worker must not read the old storage when it wakes (checked under ASan).
TEST(AdsSdk, WorkerKeepsWorkingWhileLoadsArriveDuringItsWait) {
    std::mutex m;
    std::condition_variable cv;
    int posted = 0;
    auto queue = makeWorkerLoadQueue(
        [&](LoadQueue::Work w) {
            w();
            std::lock_guard<std::mutex> lock(m);
            ++posted;
            cv.notify_all();
        },
        [] { return 0.0; });
    for (int i = 1; i <= 16; ++i) {
        queue->submit(0.5, [] {});  // pending ones pile up: the storage grows and moves
        queue->submit(0, [] {});    // wakes the worker sleeping until the first is due
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return posted == i; }));
    }
    EXPECT_TRUE(queue->waitUntilPosted(10));
    EXPECT_EQ(posted, 32);
}

// A load whose hand-over throws, whatever it throws, is dropped with a line naming why; the
// worker lives on and posts the loads after it. Escaping the thread would end the process.
TEST(AdsSdk, WorkerThatThrowsReportsItAndKeepsPosting) {
    struct Case {
        std::function<void()> raise;
        std::string said;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("queue closed"); }, "(queue closed)"},
        {[] { throw std::bad_alloc(); }, "(std::bad_alloc)"},
        {[] { throw 42; }, "(an unknown exception)"},
    };
    for (const auto& c : cases) {
        std::mutex m;
        int posted = 0;
        testing::internal::CaptureStderr();
        {
            auto queue = makeWorkerLoadQueue(
                [&](LoadQueue::Work w) {
                    std::lock_guard<std::mutex> lock(m);
                    if (posted++ == 0) c.raise();
                    w();
                },
                [] { return 0.0; });
            int ran = 0;
            for (int i = 0; i < 3; ++i) queue->submit(0, [&ran] { ++ran; });
            ASSERT_TRUE(queue->waitUntilPosted(30)) << c.said;
            EXPECT_EQ(posted, 3) << c.said;
            EXPECT_EQ(ran, 2) << c.said;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("ads: a load result was dropped " + c.said), std::string::npos) << err;
    }
}
