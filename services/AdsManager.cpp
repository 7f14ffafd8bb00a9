/*
 * Loads and shows the game's banner, interstitial and rewarded video ads, and pays the player for
 * a watched video. Awake keeps one manager alive across scenes and starts the SDK and the first
 * loads. After that the SDK's events drive the work: a loaded banner is shown, while a closed
 * interstitial or video loads the next one. The show methods use the ad objects without a null
 * check, so InitializeAds must have run before them.
 */
#include "services/AdsManager.h"

#include <sstream>

#include "platform/Api.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/MobileAds.h"
#include "state/GameData.h"
#include "state/GameState.h"
#include "state/PlayerPrefsControll.h"

using engine::ads::AdPosition;
using engine::ads::AdRequest;
using engine::ads::AdSize;
using engine::ads::MobileAds;

namespace {
// Looked up through the current engine on each call, so an engine must be current when a manager
// is constructed or requests an ad.
const engine::ads::AdIds& ids() {
    return engine::ads::AdSettings::ForEngine(engine::Engine::current()).ids;
}
}  // namespace

// The slot belongs to the current GameState rather than to the process, so each game state has its
// own manager.
engine::Ref<AdsManager>& AdsManager::instance() {
    return GameState::current().adsManager;
}

AdsManager::AdsManager() : adMobAppID(ids().application), videoAdMobId(ids().rewardedVideo) {}

// Fills an empty slot by searching the scene, so it also works before Awake has stored the
// manager. The result may be the caller itself, which is why Awake compares it with `this`.
AdsManager* AdsManager::Instance() {
    if (!instance())
        instance() = engine::RefTo(engine::Engine::current().FindObjectOfType<AdsManager>());
    return instance().get();
}

template <class EventData>
std::function<void(AdsManager::Sender&, const EventData&)> AdsManager::handler(
    void (AdsManager::*handle)(Sender&, const EventData&)) {
    // The callback holds an engine reference instead of a bare `this` and looks the manager up at
    // each event, so an event that arrives when the reference gives null is dropped.
    return [self = ref<AdsManager>(), handle](Sender& sender, const EventData& args) {
        if (AdsManager* m = self.get()) (m->*handle)(sender, args);
    };
}

void AdsManager::Awake() {
    // The scene that carries the controller may load again: the first one stays the only one.
    if (AdsManager* first = Instance(); first && first != this) {
        // Returns right after destroying the duplicate, so it never reaches InitializeAds and its
        // ads are not requested.
        engine::DestroyImmediate(gameObject());
        return;
    }
    instance() = ref<AdsManager>();
    gameObject().name = "AdsManager";
    // Keeps the object through scene changes, along with the ads and handlers it holds.
    engine::DontDestroyOnLoad(gameObject());
    InitializeAds();
}

void AdsManager::Start() {
    RequestBanner();
}

// The SDK is initialized before any ad is made, and the video object is fetched before
// RequestRewardedVideo, which dereferences it.
void AdsManager::InitializeAds() {
    MobileAds::Sdk().Initialize(adMobAppID);
    RequestBanner();
    rewardBasedAdMobVideo = MobileAds::Sdk().RewardBasedVideo();
    RequestRewardedVideo();
    RequestInterstitial();
}

// Makes a new banner on each call and puts it in place of the one held before. The handlers are
// attached before LoadAd, so even a quick answer finds them.
void AdsManager::RequestBanner() {
    bannerView = MobileAds::Sdk().CreateBanner(ids().banner, AdSize::AdaptiveFullWidth(),
                                               AdPosition::Bottom);
    bannerView->OnAdLoaded += handler(&AdsManager::HandleBannerOnAdLoaded);
    bannerView->OnAdFailedToLoad += handler(&AdsManager::HandleBannerOnAdFailedToLoad);
    bannerView->OnAdOpening += handler(&AdsManager::HandleBannerOnAdOpened);
    bannerView->OnAdClosed += handler(&AdsManager::HandleBannerOnAdClosed);
    bannerView->OnAdLeavingApplication += handler(&AdsManager::HandleBannerOnAdLeavingApplication);
    bannerView->LoadAd(AdRequest::Builder().Build());
}

void AdsManager::RequestInterstitial() {
    interstitialAdMob = MobileAds::Sdk().CreateInterstitial(ids().interstitial);
    interstitialAdMob->OnAdLoaded += handler(&AdsManager::HandleOnAdLoaded);
    interstitialAdMob->OnAdFailedToLoad += handler(&AdsManager::HandleOnAdFailedToLoad);
    interstitialAdMob->OnAdOpening += handler(&AdsManager::HandleOnAdOpened);
    interstitialAdMob->OnAdClosed += handler(&AdsManager::HandleOnAdClosed);
    interstitialAdMob->OnAdLeavingApplication += handler(&AdsManager::HandleOnAdLeavingApplication);
    // Kept in a member because ShowAdMob and HandleOnAdClosed load the next interstitial with the
    // same request.
    requestAdMobInterstitial = AdRequest::Builder().Build();
    interstitialAdMob->LoadAd(requestAdMobInterstitial);
}

// The video object comes from the SDK and is kept for later loads, unlike the interstitial, which
// is created here. Since += adds handlers, a second call on the same object would attach them
// again, and one reward would then pay twice.
void AdsManager::RequestRewardedVideo() {
    auto& video = *rewardBasedAdMobVideo;
    video.OnAdLoaded += handler(&AdsManager::HandleRewardBasedVideoLoadedAdMob);
    video.OnAdFailedToLoad += handler(&AdsManager::HandleRewardBasedVideoFailedToLoadAdMob);
    video.OnAdOpening += handler(&AdsManager::HandleRewardBasedVideoOpenedAdMob);
    video.OnAdStarted += handler(&AdsManager::HandleRewardBasedVideoStartedAdMob);
    video.OnAdRewarded += handler(&AdsManager::HandleRewardBasedVideoRewardedAdMob);
    video.OnAdClosed += handler(&AdsManager::HandleRewardBasedVideoClosedAdMob);
    video.OnAdLeavingApplication +=
        handler(&AdsManager::HandleRewardBasedVideoLeftApplicationAdMob);
    // The request is kept for HandleRewardBasedVideoClosedAdMob, which loads the next video with
    // it.
    AdMobVideoRequest = AdRequest::Builder().Build();
    video.LoadAd(AdMobVideoRequest, videoAdMobId);
}

// ---------------------------------------------------------------- showing

void AdsManager::ShowInterstitial() {
    ShowAdMob();
}

// Shows an interstitial only if one is ready. Otherwise nothing appears this time, and a new load
// is started so that a later call may find one; this is also how loading resumes after a failure.
void AdsManager::ShowAdMob() {
    if (interstitialAdMob->IsLoaded()) {
        interstitialAdMob->Show();
    } else {
        interstitialAdMob->LoadAd(requestAdMobInterstitial);
    }
}

// Does nothing when no video is loaded, and starts no load either.
void AdsManager::ShowVideoReward() {
    if (isVideoAvaiable()) AdMobShowVideo();
}

// Gives no answer back: it shows the video if one is loaded. isVideoAvaiable is the method that
// only asks.
void AdsManager::IsVideoRewardAvailable() {
    if (isVideoAvaiable()) ShowVideoReward();
}

bool AdsManager::isVideoAvaiable() {
    return rewardBasedAdMobVideo->IsLoaded();
}

void AdsManager::AdMobShowVideo() {
    rewardBasedAdMobVideo->Show();
}

// ---------------------------------------------------------------- banner events

void AdsManager::HandleBannerOnAdLoaded(Sender&, const Args&) {
    engine::Debug::Log("HandleAdLoaded event received");
    // RequestBanner only loads the banner; it is put on screen from here, once there is something
    // to show.
    bannerView->Show();
}

// A failed load is logged and not tried again from here.
void AdsManager::HandleBannerOnAdFailedToLoad(Sender&, const FailedArgs& args) {
    engine::Debug::Log("HandleFailedToReceiveAd event received with message: " + args.Message);
}

void AdsManager::HandleBannerOnAdOpened(Sender&, const Args&) {
    engine::Debug::Log("HandleAdOpened event received");
}

void AdsManager::HandleBannerOnAdClosed(Sender&, const Args&) {
    engine::Debug::Log("HandleAdClosed event received");
}

void AdsManager::HandleBannerOnAdLeavingApplication(Sender&, const Args&) {
    engine::Debug::Log("HandleAdLeftApplication event received");
}

// ---------------------------------------------------------------- interstitial events

void AdsManager::HandleOnAdLoaded(Sender&, const Args&) {
    engine::Debug::Log("HandleAdLoaded event received");
}

// Only logs the failure; the next attempt comes when ShowAdMob finds nothing loaded.
void AdsManager::HandleOnAdFailedToLoad(Sender&, const FailedArgs& args) {
    engine::Debug::Log("HandleFailedToReceiveAd event received with message: " + args.Message);
}

void AdsManager::HandleOnAdOpened(Sender&, const Args&) {
    engine::Debug::Log("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosed(Sender&, const Args&) {
    engine::Debug::Log("HandleAdClosed event received");
    // A shown interstitial is used up, so the next one starts loading as soon as this one closes.
    interstitialAdMob->LoadAd(requestAdMobInterstitial);
}

void AdsManager::HandleOnAdLeavingApplication(Sender&, const Args&) {
    engine::Debug::Log("HandleAdLeftApplication event received");
}

// ---------------------------------------------------------------- rewarded video events

void AdsManager::HandleRewardBasedVideoLoadedAdMob(Sender&, const Args&) {
    engine::Debug::Log("HandleRewardBasedVideoLoaded event received");
}

// Logs the failure without asking for another video, so isVideoAvaiable stays false until some
// later load succeeds.
void AdsManager::HandleRewardBasedVideoFailedToLoadAdMob(Sender&, const FailedArgs& args) {
    engine::Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       args.Message);
}

void AdsManager::HandleRewardBasedVideoOpenedAdMob(Sender&, const Args&) {
    engine::Debug::Log("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStartedAdMob(Sender&, const Args&) {
    engine::Debug::Log("HandleRewardBasedVideoStarted event received");
}

// Pays 1 gold for each reward event, whatever amount and type the SDK reports; those go only to
// the log. A player with 5 gold is meant to have 6 after it, through GoldPlus.
void AdsManager::HandleRewardBasedVideoRewardedAdMob(Sender&, const engine::ads::Reward& reward) {
    std::ostringstream amount;
    amount << reward.Amount;
    engine::Debug::Log("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " +
                       reward.Type);
    engine::Debug::Log("gold for you");
    GameData::Gold() = GameData::GoldPlus(GameData::Gold(), 1);
    // Saved at once, separately from the close event, so the reward does not depend on what
    // happens after it.
    PlayerPrefsControll::SaveGold(GameData::Gold());
}

void AdsManager::HandleRewardBasedVideoClosedAdMob(Sender&, const Args&) {
    engine::Debug::Log("HandleRewardBasedVideoClosed event received");
    // Loads the next video under the same ad id, so that isVideoAvaiable can become true again.
    rewardBasedAdMobVideo->LoadAd(AdMobVideoRequest, videoAdMobId);
}

void AdsManager::HandleRewardBasedVideoLeftApplicationAdMob(Sender&, const Args&) {
    engine::Debug::Log("HandleRewardBasedVideoLeftApplication event received");
}
