#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

// Fades its sprite out over one second, then removes its object.
class Bong : public engine::Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};
