#include "platform/ads/HouseAds.h"

#include <algorithm>

#include "platform/ads/HouseAdCards.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/LoadQueue.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace engine::ads {

namespace {
struct DefaultDelivery {
    Delivery delivery = Delivery::SimulatedTime;
};
}  // namespace

Delivery HouseAds::defaultDelivery(Engine& engine) {
    return engine.context<DefaultDelivery>().delivery;
}
void HouseAds::setDefaultDelivery(Engine& engine, Delivery delivery) {
    engine.context<DefaultDelivery>().delivery = delivery;
}

HouseAds::HouseAds() = default;
HouseAds::~HouseAds() = default;

HouseAds& HouseAds::Install(Engine& engine, const AdSettings& settings, Delivery delivery) {
    GameObject& object = engine.CreateObject("HouseAds");
    engine.DontDestroyOnLoad(object);
    HouseAds& sdk = object.AddComponent<HouseAds>();
    sdk.engine_ = &engine;
    sdk.tuning_ = settings.houseAds;
    sdk.random_.seed(settings.houseAds.seed);
    sdk.delivery_ = delivery;
    // The queue ends with this component, inside the engine's lifetime.
    auto post = [&engine](LoadQueue::Work work) { engine.post(std::move(work)); };
    auto clock = [&engine] { return engine.unscaledTime(); };
    sdk.loads_ = delivery == Delivery::WorkerThread ? makeWorkerLoadQueue(post, clock)
                                                    : makeSimulatedLoadQueue(post, clock);
    object.AddComponent<Canvas>().sortingOrder = HouseAdCards::kSortingOrder;
    sdk.cards_ = std::make_unique<HouseAdCards>(object, engine.resources(), sdk);
    MobileAds::Use(engine, sdk.asSdk());
    engine.backKey().add(sdk, BackKeyRoute::kAdsLayer, [&sdk] { return sdk.answerBackKey(); });
    return sdk;
}

// A full-screen ad covers everything: back closes it, as its close button does, and goes no
// further. The video is above the interstitial.
bool HouseAds::answerBackKey() {
    if (videoOnScreen()) {
        closeVideo();
        return true;
    }
    if (interstitialOnScreen()) {
        closeInterstitial();
        return true;
    }
    return false;
}

std::shared_ptr<AdsSdk> HouseAds::asSdk() {
    return std::static_pointer_cast<HouseAds>(shared_from_this());
}

void HouseAds::Initialize(const std::string& appId) {
    appId_ = appId;
    ++initializations_;
}

std::shared_ptr<BannerView> HouseAds::CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) {
    banners_.push_back(std::make_shared<HouseBanner>(ref<HouseAds>(), adUnitId, size, position));
    return banners_.back();
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseInterstitial>(ref<HouseAds>(), adUnitId);
    interstitials_.erase(std::remove_if(interstitials_.begin(), interstitials_.end(),
                                        [](const auto& w) { return w.expired(); }),
                         interstitials_.end());
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardBasedVideoAd> HouseAds::RewardBasedVideo() {
    if (!video_) video_ = std::make_shared<HouseRewardedVideo>(ref<HouseAds>());
    return video_;
}

// ---------------------------------------------------------------- on screen

HouseBanner* HouseAds::bannerOnScreen() const {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if ((*it)->onScreen()) return it->get();
    return nullptr;
}

HouseInterstitial* HouseAds::interstitialOnScreen() const {
    for (auto it = interstitials_.rbegin(); it != interstitials_.rend(); ++it)
        if (auto ad = it->lock(); ad && ad->onScreen()) return ad.get();  // kept by its owner
    return nullptr;
}

HouseRewardedVideo* HouseAds::videoOnScreen() const {
    return video_ && video_->onScreen() ? video_.get() : nullptr;
}

void HouseAds::tapBanner() {
    if (auto* b = bannerOnScreen()) b->tap();
}
void HouseAds::tapInterstitial() {
    if (auto* i = interstitialOnScreen()) i->tap();
}
void HouseAds::closeInterstitial() {
    if (auto* i = interstitialOnScreen()) i->close();
}
void HouseAds::tapVideo() {
    if (auto* v = videoOnScreen()) v->tap();
}
void HouseAds::closeVideo() {
    if (auto* v = videoOnScreen()) v->close();
}

// ---------------------------------------------------------------- loads and events

bool HouseAds::roll() {
    return static_cast<double>(random_()) < tuning_.fillRate * 4294967296.0;
}

void HouseAds::finishLoad(std::function<void(bool filled)> finished) {
    if (!loads_) return;
    const bool filled = roll();
    loads_->submit(tuning_.loadLatencySeconds,
                   [finished = std::move(finished), filled] { finished(filled); });
}

void HouseAds::post(std::function<void()> event) {
    if (engine_) engine_->post(std::move(event));
}

double HouseAds::now() const {
    return engine_ ? engine_->unscaledTime() : 0;
}

bool HouseAds::waitUntilPosted(double maxSeconds) {
    return !loads_ || loads_->waitUntilPosted(maxSeconds);
}

void HouseAds::Update() {
    if (loads_) loads_->advance();
    if (video_) video_->advance();
    if (cards_) cards_->refresh(*this);
}

void HouseAds::OnDestroy() {
    loads_.reset();
}  // joins the worker

}  // namespace engine::ads
