#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// The game's only contact with the ads SDK: a banner at the bottom of the screen, an
// interstitial that the result panel asks for, and a rewarded video worth 1 gold. Created with
// the first scene that carries it; survives every scene load. A second one removes itself.
class AdsManager : public engine::Behaviour {
  public:
    using Sender = engine::ads::AdObject;
    using Args = engine::ads::EventArgs;
    using FailedArgs = engine::ads::AdFailedToLoadEventArgs;

    AdsManager();

    static AdsManager* Instance();

    void ShowInterstitial();
    void ShowVideoReward();
    void IsVideoRewardAvailable();
    void ShowAdMob();

    void HandleBannerOnAdLoaded(Sender& sender, const Args& args);
    void HandleBannerOnAdFailedToLoad(Sender& sender, const FailedArgs& args);
    void HandleBannerOnAdOpened(Sender& sender, const Args& args);
    void HandleBannerOnAdClosed(Sender& sender, const Args& args);
    void HandleBannerOnAdLeavingApplication(Sender& sender, const Args& args);

    void HandleOnAdLoaded(Sender& sender, const Args& args);
    void HandleOnAdFailedToLoad(Sender& sender, const FailedArgs& args);
    void HandleOnAdOpened(Sender& sender, const Args& args);
    void HandleOnAdClosed(Sender& sender, const Args& args);
    void HandleOnAdLeavingApplication(Sender& sender, const Args& args);

    void HandleRewardBasedVideoLoadedAdMob(Sender& sender, const Args& args);
    void HandleRewardBasedVideoFailedToLoadAdMob(Sender& sender, const FailedArgs& args);
    void HandleRewardBasedVideoOpenedAdMob(Sender& sender, const Args& args);
    void HandleRewardBasedVideoStartedAdMob(Sender& sender, const Args& args);
    void HandleRewardBasedVideoRewardedAdMob(Sender& sender, const engine::ads::Reward& reward);
    void HandleRewardBasedVideoClosedAdMob(Sender& sender, const Args& args);
    void HandleRewardBasedVideoLeftApplicationAdMob(Sender& sender, const Args& args);

    void Awake() override;
    void Start() override;

  private:
    void InitializeAds();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardedVideo();
    bool isVideoAvaiable();
    void AdMobShowVideo();

    // A handler that does nothing once this controller is gone, so the SDK never calls a
    // destroyed one.
    template <class EventData>
    std::function<void(Sender&, const EventData&)> handler(
        void (AdsManager::*handle)(Sender&, const EventData&));

    std::string adMobAppID;
    std::string videoAdMobId;
    std::shared_ptr<engine::ads::BannerView> bannerView;
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAdMob;
    std::shared_ptr<engine::ads::RewardBasedVideoAd> rewardBasedAdMobVideo;
    engine::ads::AdRequest requestAdMobInterstitial;
    engine::ads::AdRequest AdMobVideoRequest;
    static engine::Ref<AdsManager>& instance();
};
