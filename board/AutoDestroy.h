#pragma once
#include "platform/core/Behaviour.h"

// Removes its object a fixed time after the object's first frame.
class AutoDestroy : public engine::Behaviour {
  public:
    float timeDes = 0;  // seconds; 0 stands for 0.3

    void Start() override;
};
