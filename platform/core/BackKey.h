#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Behaviour;
class InputState;

// The back key goes to the topmost thing on screen that answers it, and to nothing else. The
// answers are offered the press after the UI's input and before any every-frame step, highest
// layer first (the newest first within a layer); the one that acts takes the press, so that
// GetBackKeyDown reads false for everything beneath it.
class BackKeyRoute {
  public:
    // Acts on a press and says so; one that cannot act now returns false and lets it pass.
    using Answer = std::function<bool()>;
    // The ads' canvas is above every scene; a scene's panels sit between it and the scene.
    static constexpr int kPanelLayer = 10;
    static constexpr int kTopPanelLayer = 20;
    static constexpr int kAdsLayer = 100;

    // `answer` is asked only while `owner` lives and its object is shown.
    void add(Behaviour& owner, int layer, Answer answer);
    // Offers this frame's press, if any, and clears it from `input` once taken.
    void route(InputState& input);

  private:
    struct Entry {
        Ref<Behaviour> owner;
        int layer;
        Answer answer;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
