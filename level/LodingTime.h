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
// which can act only while the board plays. In the last kWarnSeconds the bar turns red and
// pulses, and a soft tick plays each second.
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
    static constexpr int kWarnSeconds = 5;
    static constexpr engine::Color kWarnColor{0.90f, 0.16f, 0.12f, 1};

    void Start() override;
    // The HUD's pause control.
    void pause();

  private:
    engine::Routine follow();
    void startFollowing();  // a fresh follow() routine, started after every one before it
    void redraw();
    void fillLoading();
    void warn(bool running);

    bool over_ = false;
    engine::Color barColor_;  // the bar's own colour, outside the warning
    int ticked_ = 0;          // the last second a tick played for
};
