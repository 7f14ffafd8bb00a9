#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

// A loading indicator: circles a point 0.2 units below where it starts and leaves a trail of
// fading copies of its sprite.
class ItemLoading : public engine::Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    void spawnTrailCopy();

    float timer = 0.1f;
    engine::SpriteRef sprite;
    engine::Vec3 target;
};
