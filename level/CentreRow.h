#pragma once
#include "platform/Behaviour.h"

// Keeps the shown children of a UI element side by side, centred as a group, so that one or
// two fruit displays both sit in the middle.
class CentreRow : public engine::Behaviour {
  public:
    float gap = 20;  // canvas pixels between neighbours

    void Update() override;
};
