#include "level/LodingTime.h"

#include "board/GameControll.h"
#include "platform/Api.h"
#include "state/GameData.h"
#include "state/GameState.h"

void LodingTime::Start() {
    if (LevelText) LevelText->text = "Level" + std::to_string(GameData::Level());
    sec = GameData::TimePlay();
    if (sec >= 1) TOTAL_SECONDS = sec;
    if (pauseControl) pauseControl->interactable = false;
    GameControll::OnLevelEnd(*this, [this](const LevelEnd&) {
        over_ = true;
        if (timeText) timeText->text = "Time's Up!";
        redraw();
    });
    StartCoroutine(follow());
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
    StartCoroutine(follow());
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void LodingTime::redraw() {
    GameControll* board = GameControll::Current();
    if (board) sec = board->shownSeconds();
    fillLoading();
    // Pausing needs a running board: during the countdown and after the end it looks disabled.
    if (pauseControl) pauseControl->interactable = board && !over_;
}

void LodingTime::fillLoading() {
    if (!loading) return;
    // A bar without length (no level time) stays empty.
    loading->fillAmount =
        TOTAL_SECONDS > 0 ? static_cast<float>(sec) / static_cast<float>(TOTAL_SECONDS) : 0.0f;
}

void LodingTime::pause() {
    GameControll::isPause() = true;
}
