#pragma once
#include "platform/core/Behaviour.h"

// Keeps the shown children of a UI element side by side, centred as a group, so that one or
// two fruit displays (or two or three buttons) sit in the middle. A child takes the width of
// everything it draws, its own children included.
class CentreRow : public engine::Behaviour {
  public:
    float gap = 20;  // canvas pixels between neighbours

    void Update() override { layout(); }
    // Lays the row out now, for a row whose children changed after this frame's steps.
    void layout();
};
