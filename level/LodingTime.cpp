#include "level/LodingTime.h"

#include <cmath>

#include "board/GameControll.h"
#include "level/LevelUi.h"
#include "platform/Api.h"
#include "state/GameData.h"
#include "state/GameState.h"

void LodingTime::Start() {
    if (LevelText) LevelText->text = "Level" + std::to_string(GameData::Level());
    sec = GameData::TimePlay();
    if (sec >= 1) TOTAL_SECONDS = sec;
    if (pauseControl) pauseControl->interactable = false;
    if (loading) barColor_ = loading->color;
    GameControll::OnLevelEnd(*this, [this](const LevelEnd&) {
        over_ = true;
        if (timeText) timeText->text = "Time's Up!";
        redraw();
    });
    startFollowing();
}

// Redrawn after the frame's steps, so the bar shows what the board's timer text shows in the
// same frame. A new routine each frame: routines run in start order, so it runs after the
// board's clock checks due in that frame (all started earlier) and shows the second they take.
// Clang takes the restart for endless recursion; the call only makes the next frame's routine.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
engine::Routine LodingTime::follow() {
    co_await engine::NextFrame();
    redraw();
    startFollowing();
}

// Through a function of its own: clang takes a routine that starts itself for endless recursion.
void LodingTime::startFollowing() {
    StartCoroutine(follow());
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void LodingTime::redraw() {
    GameControll* board = GameControll::Current();
    if (board) sec = board->shownSeconds();
    fillLoading();
    warn(board && !over_);
    // Pausing needs a running board: during the countdown and after the end it looks disabled.
    if (pauseControl) pauseControl->interactable = board && !over_;
}

void LodingTime::fillLoading() {
    if (!loading) return;
    // A bar without length (no level time) stays empty.
    loading->fillAmount =
        TOTAL_SECONDS > 0 ? static_cast<float>(sec) / static_cast<float>(TOTAL_SECONDS) : 0.0f;
}

void LodingTime::warn(bool running) {
    const bool warning = running && sec > 0 && sec <= kWarnSeconds;
    if (warning && sec != ticked_) {
        ticked_ = sec;
        level_ui::play(SoundController::TICK);
    }
    if (!loading) return;
    if (!warning) {
        loading->color = barColor_;
        return;
    }
    // Two pulses a second, between the warning red and a lighter red.
    const float glow =
        0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::time()) * 12.566371f);
    loading->color = {kWarnColor.r + (1 - kWarnColor.r) * 0.35f * glow,
                      kWarnColor.g + (1 - kWarnColor.g) * 0.35f * glow,
                      kWarnColor.b + (1 - kWarnColor.b) * 0.35f * glow, barColor_.a};
}

void LodingTime::pause() {
    GameControll::isPause() = true;
}
