#pragma once
#include "menu/RoutineWatch.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}

// The pre-level shop panel: its play button greys the panel, waits, stops the sound and loads
// the level scene in the background.
class Shop : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> panelGray;

    void Start() override;
    void Update() override;
    void Play();

  private:
    engine::Routine play(RoutineWatch::Ticket ticket);
    // Hiding the panel during the wait ends `play`; its grey overlay must not cover the panel
    // when it is shown again.
    RoutineWatch playing_;
};
