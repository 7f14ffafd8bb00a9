#pragma once
#include "platform/core/Behaviour.h"

// Asks the platform for the game's portrait screen, 480 by 800, full screen.
class FixScreen : public engine::Behaviour {
  public:
    void Start() override;
};
