#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The time bar: level number, a bar that drains one step a second after a 5-second lead-in,
// and "Time's Up!" once it is empty. A display only: the board's clock ends the level.
class LodingTime : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Image> loading;
    engine::Ref<engine::Text> timeText;

  private:
    int sec = 0;
    int TOTAL_SECONDS = 0;

  public:
    void Start() override;
    void Update() override;
    // The HUD's pause control.
    void pause();

  private:
    engine::Routine second();
    engine::Routine second2();
    void startSecond2();
    void fillLoading();
};
