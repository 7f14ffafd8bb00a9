#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Resources;
}  // namespace engine

namespace engine::ads {

class HouseAds;

// How the house ads look: a full-width strip for the banner, a full-screen card with a close
// button for the interstitial, and an animated card with a progress bar and a close button for
// the rewarded video. They are UI children of the SDK's object, whose canvas draws above all
// others and survives scene loads.
class HouseAdCards {
  public:
    // Builds the three, hidden, under `root` (which carries the canvas).
    HouseAdCards(GameObject& root, Resources& resources, HouseAds& sdk);
    // Shows what is on screen now and moves the video's animation on.
    void refresh(const HouseAds& sdk);

    static constexpr int kSortingOrder = 1 << 20;  // above every scene canvas
    static constexpr float kBannerHeight = 64;     // the adaptive height for a 480-wide canvas

  private:
    void buildBanner(GameObject& root, Resources& res, HouseAds& sdk);
    void buildInterstitial(GameObject& root, Resources& res, HouseAds& sdk);
    void buildVideo(GameObject& root, Resources& res, HouseAds& sdk);
    void animateVideo(const HouseAds& sdk);

    Ref<GameObject> banner_, interstitial_, video_;
    Ref<Image> progress_;
    Ref<Text> countdown_, reward_;
    std::vector<Ref<GameObject>> fruits_;
    Ref<GameObject> coin_;
};

}  // namespace engine::ads
