#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Scrollbar;
}  // namespace engine

// Greys out the hint image while the watched scroll bar stands at exactly 0.
class MissionViewDown : public engine::Behaviour {
  public:
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::Image> down;

    void Update() override;
};
