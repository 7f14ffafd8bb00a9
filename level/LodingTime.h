#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The time bar: level number, a bar that shows the seconds the board's clock has left (as its
// timer text shows them, so the two always agree and neither moves while paused), and
// "Time's Up!" when the board tells the level's end. It also offers the HUD's pause control,
// which can act only while the board plays.
class LodingTime : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Image> loading;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Button> pauseControl;

  private:
    int sec = 0;
    int TOTAL_SECONDS = 0;

  public:
    void Start() override;
    // The HUD's pause control.
    void pause();

  private:
    engine::Routine follow();
    void redraw();
    void fillLoading();

    bool over_ = false;
};
