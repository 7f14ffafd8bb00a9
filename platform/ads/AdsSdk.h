#pragma once
// The mobile ads SDK as the game sees it. Our house-ads stand-in implements it; a network's SDK
// can take its place behind the same classes (see MobileAds.h).
//
// Every operation is called on the main thread and returns at once; outcomes arrive later as
// events, whose handlers always run on the main thread at the start of a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

// Event data.
struct EventArgs {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};

// What sends an event: a banner, an interstitial or the rewarded video.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
};

// An event of an ad: handlers run in the order they were attached.
template <class Args>
class AdEvent {
  public:
    using Handler = std::function<void(AdObject& sender, const Args& args)>;
    AdEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Invoke(AdObject& sender, const Args& args) const {
        auto handlers = handlers_;  // a handler may attach more
        for (auto& h : handlers) h(sender, args);
    }

  private:
    std::vector<Handler> handlers_;
};

// What to ask the network for. Ours are always the default: no keywords, devices or targeting.
class AdRequest {
  public:
    class Builder {
      public:
        AdRequest Build() const { return AdRequest(); }
    };
};

// A banner's size in canvas units; FullWidth spans the screen, a height of 0 lets the SDK choose.
struct AdSize {
    static constexpr int FullWidth = -1;
    int width = FullWidth;
    int height = 0;
    static AdSize AdaptiveFullWidth() { return {FullWidth, 0}; }
};

enum class AdPosition { Top, Bottom };

// The five events a banner and an interstitial report.
class DisplayAdEvents : public AdObject {
  public:
    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<EventArgs> OnAdOpening;
    AdEvent<EventArgs> OnAdClosed;
    AdEvent<EventArgs> OnAdLeavingApplication;
};

class BannerView : public DisplayAdEvents {
  public:
    virtual void LoadAd(const AdRequest& request) = 0;
    // Puts the banner on screen; one that is still loading appears once it has loaded.
    virtual void Show() = 0;
};

class InterstitialAd : public DisplayAdEvents {
  public:
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;  // does nothing unless loaded
};

// One object for the whole application, shared by everyone who shows rewarded videos.
class RewardBasedVideoAd : public AdObject {
  public:
    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<EventArgs> OnAdOpening;
    AdEvent<EventArgs> OnAdStarted;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<EventArgs> OnAdClosed;
    AdEvent<EventArgs> OnAdLeavingApplication;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;  // does nothing unless loaded
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

}  // namespace engine::ads
