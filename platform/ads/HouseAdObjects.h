#pragma once
#include <string>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Ref.h"

namespace engine::ads {

class HouseAds;

// The stand-in's ads. Each is filled or not when its load finishes; what is on screen is drawn
// by HouseAds. Show, tap and close events are posted for the start of the next frame.

class HouseBanner : public BannerView {
  public:
    HouseBanner(Ref<HouseAds> sdk, std::string adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request) override;
    void Show() override;

    bool onScreen() const { return filled_ && shown_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    const std::string& adUnitId() const { return adUnitId_; }
    int loadCount() const { return loads_; }
    void tap();  // opens the advertised page: opened, left the application, closed

  private:
    void loadFinished(bool filled);
    Ref<HouseAds> sdk_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool filled_ = false;
    bool shown_ = false;
    int loads_ = 0;
};

// What the two full-screen ads share: a load that fills or not, on screen until closed, and a
// tap that leaves the application while the card stays.
template <class Ad>
class HouseFullScreen : public Ad {
  public:
    bool IsLoaded() const override { return loaded_; }
    bool onScreen() const { return showing_; }
    const std::string& adUnitId() const { return adUnitId_; }
    int loadCount() const { return loads_; }
    void close();
    void tap();

  protected:
    HouseFullScreen(Ref<HouseAds> sdk, std::string adUnitId);
    void startLoad();  // finished later, filled or not
    bool open();       // on screen and opening, if loaded

    Ref<HouseAds> sdk_;
    std::string adUnitId_;
    bool showing_ = false;

  private:
    void loadFinished(bool filled);
    bool loaded_ = false;
    int loads_ = 0;
};

class HouseInterstitial : public HouseFullScreen<InterstitialAd> {
  public:
    HouseInterstitial(Ref<HouseAds> sdk, std::string adUnitId);
    void LoadAd(const AdRequest& request) override;
    void Show() override;
};

class HouseRewardedVideo : public HouseFullScreen<RewardBasedVideoAd> {
  public:
    explicit HouseRewardedVideo(Ref<HouseAds> sdk);
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    void Show() override;

    double progress() const;  // 0 to 1 while on screen
    double elapsed() const;   // seconds since shown
    double length() const { return length_; }
    // Ends the video once its time is up: rewarded, then closed. Closed before: no reward.
    void advance();

  private:
    double shownAt_ = 0;
    double length_ = 0;
};

}  // namespace engine::ads
