#pragma once
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"

// Flips its object's sprite through a list of pictures, holding the last one: the frames of a
// burst.
class EffectFrames : public engine::Behaviour {
  public:
    std::vector<engine::SpriteRef> frames;
    float frameTime = 0.05f;  // seconds per picture

    void Start() override;
    void Update() override;

  private:
    void showFrameAt(float seconds);
    float elapsed_ = 0;
};
