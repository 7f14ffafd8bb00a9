#include "level/LodingTime.h"

#include "board/GameControll.h"
#include "state/GameData.h"

void LodingTime::Start() {
    if (LevelText) LevelText->text = "Level" + std::to_string(GameData::Level);
    sec = GameData::TimePlay + 2;
    if (sec >= 1) TOTAL_SECONDS = sec;
    StartCoroutine(second());
}

engine::Routine LodingTime::second() {
    co_await engine::WaitForSeconds(5);
    startSecond2();
}

// Each step starts the next one after its own wait, so one step is in flight at a time.
void LodingTime::startSecond2() {
    StartCoroutine(second2());
}

engine::Routine LodingTime::second2() {
    co_await engine::WaitForSeconds(1);
    if (sec > 0) --sec;
    fillLoading();
    startSecond2();
}

void LodingTime::fillLoading() {
    if (GameControll::isPause || !loading) return;
    // A bar without length (no level time) stays empty.
    loading->fillAmount =
        TOTAL_SECONDS > 0 ? static_cast<float>(sec) / static_cast<float>(TOTAL_SECONDS) : 0.0f;
}

void LodingTime::Update() {
    if (sec == 0 && timeText) timeText->text = "Time's Up!";
}

void LodingTime::pause() {
    GameControll::isPause = true;
}
