#include "platform/ads/HouseAdObjects.h"

#include <algorithm>

#include "platform/ads/HouseAds.h"

namespace engine::ads {

namespace {

const char* const kNoFill = "No fill";

template <class Ad>
std::weak_ptr<Ad> weakSelf(Ad& ad) {
    return std::static_pointer_cast<Ad>(ad.shared_from_this());
}

// Fires `event` of `ad` at the start of the next frame, if the ad still exists then.
template <class Ad, class Base, class Args>
void fireLater(const Ref<HouseAds>& sdk, Ad& ad, AdEvent<Args> Base::*event, Args args = {}) {
    if (HouseAds* s = sdk.get()) {
        s->post([weak = weakSelf(ad), event, args] {
            if (auto a = weak.lock()) ((*a).*event).Invoke(*a, args);
        });
    }
}

// Finishes a load later on the main thread with `finished(ad, filled)`, if the ad still exists.
template <class Ad>
void loadLater(const Ref<HouseAds>& sdk, Ad& ad, void (Ad::*finished)(bool)) {
    if (HouseAds* s = sdk.get()) {
        s->finishLoad([weak = weakSelf(ad), finished](bool filled) {
            if (auto a = weak.lock()) ((*a).*finished)(filled);
        });
    }
}

}  // namespace

// ---------------------------------------------------------------- banner

HouseBanner::HouseBanner(Ref<HouseAds> sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void HouseBanner::LoadAd(const AdRequest&) {
    ++loads_;
    loadLater(sdk_, *this, &HouseBanner::loadFinished);
}

void HouseBanner::Show() {
    shown_ = true;
}

void HouseBanner::tap() {
    if (!onScreen()) return;
    fireLater(sdk_, *this, &BannerView::OnAdOpening);
    fireLater(sdk_, *this, &BannerView::OnAdLeavingApplication);
    fireLater(sdk_, *this, &BannerView::OnAdClosed);
}

void HouseBanner::loadFinished(bool filled) {
    if (filled) {
        filled_ = true;  // a failed refresh keeps the ad it has
        OnAdLoaded.Invoke(*this, {});
    } else {
        OnAdFailedToLoad.Invoke(*this, {kNoFill});
    }
}

// ---------------------------------------------------------------- full-screen ads

template <class Ad>
HouseFullScreen<Ad>::HouseFullScreen(Ref<HouseAds> sdk, std::string adUnitId)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)) {}

template <class Ad>
void HouseFullScreen<Ad>::startLoad() {
    ++loads_;
    loadLater(sdk_, *this, &HouseFullScreen::loadFinished);
}

template <class Ad>
bool HouseFullScreen<Ad>::open() {
    if (!loaded_) return false;
    loaded_ = false;
    showing_ = true;
    fireLater(sdk_, *this, &Ad::OnAdOpening);
    return true;
}

template <class Ad>
void HouseFullScreen<Ad>::close() {
    if (!showing_) return;
    showing_ = false;
    fireLater(sdk_, *this, &Ad::OnAdClosed);
}

template <class Ad>
void HouseFullScreen<Ad>::tap() {
    if (showing_) fireLater(sdk_, *this, &Ad::OnAdLeavingApplication);
}

template <class Ad>
void HouseFullScreen<Ad>::loadFinished(bool filled) {
    loaded_ = filled;
    if (filled) {
        this->OnAdLoaded.Invoke(*this, {});
    } else {
        this->OnAdFailedToLoad.Invoke(*this, {kNoFill});
    }
}

template class HouseFullScreen<InterstitialAd>;
template class HouseFullScreen<RewardBasedVideoAd>;

// ---------------------------------------------------------------- interstitial

HouseInterstitial::HouseInterstitial(Ref<HouseAds> sdk, std::string adUnitId)
    : HouseFullScreen(std::move(sdk), std::move(adUnitId)) {}

void HouseInterstitial::LoadAd(const AdRequest&) {
    startLoad();
}

void HouseInterstitial::Show() {
    open();
}

// ---------------------------------------------------------------- rewarded video

HouseRewardedVideo::HouseRewardedVideo(Ref<HouseAds> sdk) : HouseFullScreen(std::move(sdk), {}) {}

void HouseRewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    adUnitId_ = adUnitId;
    startLoad();
}

void HouseRewardedVideo::Show() {
    HouseAds* sdk = sdk_.get();
    if (!sdk || !open()) return;
    shownAt_ = sdk->now();
    length_ = sdk->tuning().videoSeconds;
    fireLater(sdk_, *this, &RewardBasedVideoAd::OnAdStarted);
}

double HouseRewardedVideo::elapsed() const {
    HouseAds* sdk = sdk_.get();
    return sdk ? sdk->now() - shownAt_ : 0;
}

double HouseRewardedVideo::progress() const {
    if (!showing_) return 0;
    return std::clamp(elapsed() / length_, 0.0, 1.0);
}

void HouseRewardedVideo::advance() {
    HouseAds* sdk = sdk_.get();
    if (!showing_ || !sdk || elapsed() + 1e-9 < length_) return;
    showing_ = false;
    const HouseAdsTuning& t = sdk->tuning();
    fireLater(sdk_, *this, &RewardBasedVideoAd::OnAdRewarded, Reward{t.rewardType, t.rewardAmount});
    fireLater(sdk_, *this, &RewardBasedVideoAd::OnAdClosed);
}

}  // namespace engine::ads
