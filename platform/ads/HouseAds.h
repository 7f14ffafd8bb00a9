#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Behaviour.h"

namespace engine {
class Engine;
}

namespace engine::ads {

class LoadQueue;
class HouseBanner;
class HouseInterstitial;
class HouseRewardedVideo;
class HouseAdCards;

// How finished loads reach the main thread's queue.
enum class Delivery { WorkerThread, SimulatedTime };

// Our own ads SDK: it serves house ads for the game itself and draws them with the engine's UI
// on a persistent canvas above everything else. Loads finish after a latency with a fill rate
// from the settings; every event reaches its handlers on the main thread at the start of a frame
// (through Engine::post), never in the middle of the game's work.
class HouseAds : public Behaviour, public AdsSdk {
  public:
    // Makes the SDK as a persistent object of `engine` and makes it the engine's current SDK.
    static HouseAds& Install(Engine& engine, const AdSettings& settings, Delivery delivery);
    // For SDKs made on first use in `engine`: simulated time, unless a backend with threads
    // asks for the worker. Tests and headless runs stay deterministic.
    static Delivery defaultDelivery(Engine& engine);
    static void setDefaultDelivery(Engine& engine, Delivery delivery);

    HouseAds();
    ~HouseAds() override;
    std::shared_ptr<AdsSdk> asSdk();

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

    // What is on screen, topmost first; null when nothing of the kind is.
    HouseBanner* bannerOnScreen() const;
    HouseInterstitial* interstitialOnScreen() const;
    HouseRewardedVideo* videoOnScreen() const;
    // The player's actions on them; the drawn ads' buttons call these.
    void tapBanner();
    void tapInterstitial();
    void closeInterstitial();
    void tapVideo();
    void closeVideo();
    // The back key while a full-screen ad is up: closes it; true when it did.
    bool answerBackKey();

    HouseAdsTuning& tuning() { return tuning_; }  // read at each load and show
    const HouseAdsTuning& tuning() const { return tuning_; }
    const std::string& appId() const { return appId_; }
    int initializeCount() const { return initializations_; }
    const std::vector<std::shared_ptr<HouseBanner>>& banners() const { return banners_; }
    Delivery delivery() const { return delivery_; }
    // Waits at most `maxSeconds` until the worker has posted every finished load.
    bool waitUntilPosted(double maxSeconds);

    // For the ad objects.
    void finishLoad(std::function<void(bool filled)> finished);
    void post(std::function<void()> event);
    double now() const;

    void Update() override;
    void OnDestroy() override;

  private:
    bool roll();

    Engine* engine_ = nullptr;  // the owner of this object
    HouseAdsTuning tuning_;
    Delivery delivery_ = Delivery::SimulatedTime;
    std::mt19937 random_;
    std::unique_ptr<LoadQueue> loads_;
    std::unique_ptr<HouseAdCards> cards_;
    std::string appId_;
    int initializations_ = 0;
    std::vector<std::shared_ptr<HouseBanner>> banners_;  // banners stay until the SDK ends
    std::vector<std::weak_ptr<HouseInterstitial>> interstitials_;
    std::shared_ptr<HouseRewardedVideo> video_;
};

}  // namespace engine::ads
