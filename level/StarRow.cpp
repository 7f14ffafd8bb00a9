/*
 * Draws a row of stars by showing its children and swapping their sprites. light redraws the whole
 * row for a count: Show calls it once, while Fill starts at 0 and lets fillIn raise the count with
 * pauses.
 */
#include "level/StarRow.h"

#include "level/LevelUi.h"
#include "platform/Api.h"
#include "platform/ui/Image.h"

namespace {
constexpr double kStarGap = 0.35;  // seconds between two stars lighting
}

void StarRow::Awake() {
    for (engine::GameObject* star : gameObject().children()) star->SetActive(false);
    level_ui::setShown(newBest, false);
}

void StarRow::light(int count) {
    lit_ = count;
    int i = 0;
    for (engine::GameObject* star : gameObject().children()) {
        star->SetActive(true);
        if (auto* image = star->GetComponent<engine::Image>())
            image->sprite = i < count ? starOn : starOff;
        ++i;
    }
}

void StarRow::Show(int stars) {
    if (stars > 0) light(stars);
}

void StarRow::Fill(int stars, bool best) {
    // Brings up the unlit row at once, so a result of 0 stars still shows it.
    light(0);
    StartCoroutine(fillIn(stars, best));
}

engine::Routine StarRow::fillIn(int stars, bool best) {
    for (int n = 1; n <= stars; ++n) {
        co_await engine::WaitForSeconds(kStarGap);
        light(n);
        level_ui::play(SoundController::COMBO);
    }
    if (!best) co_return;
    // After three stars, lit at 0.35, 0.70 and 1.05 s, the label follows at 1.40 s.
    co_await engine::WaitForSeconds(kStarGap);
    level_ui::setShown(newBest, true);
}
