/*
 * Prepares a level and counts down to its board. Awake resets the shared GameData first, Start
 * then hides the goal items and launches the start routine, and that routine sets started once its
 * delay is over. Update counts timer from 7 to 1 and calls handOver, which attaches the board
 * controller and switches this behaviour off.
 */
#include "level/MainGame.h"

#include <cmath>

#include "board/GameControll.h"
#include "level/LevelUi.h"
#include "level/Softening.h"
#include "platform/Api.h"
#include "state/GameData.h"
#include "state/GameState.h"
#include "state/PlayerPrefsControll.h"

bool& MainGame::isrestart() {
    // Lives in the shared state, not in this object, so the value PanelGameOver sets is still
    // there after the scene reloads.
    return GameState::current().isrestart;
}

namespace {
constexpr float kStartDelay = 1.45f;
constexpr float kHandOverAt = 1.0f;
}  // namespace

void MainGame::Awake() {
    PrepareLevel();
}

void MainGame::PrepareLevel() {
    GameControll::ForgetLevelEnd();
    GameData::Score() = 0;
    GameData::NumKeo1() = 0;
    GameData::NumKeo2() = 0;
    GameData::AllLoadData();
    GameData::TypePlay() = 2;
    GameData::BaseScore() = 10;
    if (GameData::X2()) {
        GameData::BaseScore() *= 2;
        GameData::X2() = false;
    }
    // Bought seconds stay for a replay; the softening's are worked out again for each attempt.
    GameData::TimePlay() = GameData::TimePlay() - GameData::TimeSoft() + GameData::TimePlus();
    // Already inside TimePlay by now; left set, it would be added again on the next attempt.
    GameData::TimePlus() = 0;
    // Worked out after the old share is taken off, so it never compounds: 60 s with 2 failures
    // gives 66, and a replay goes back to 60 before adding again.
    GameData::TimeSoft() = softening::extraSeconds(
        GameData::TimePlay(), PlayerPrefsControll::GetTries(GameData::Level()));
    GameData::TimePlay() += GameData::TimeSoft();
    GameData::MaxRow() = 9;
}

void MainGame::Start() {
    GameControll::isGameOver() = false;
    GameControll::isPause() = false;
    level_ui::setShown(keo1, false);
    level_ui::setShown(keo2, false);
    if (engine::GameObject* found = engine::Find("txtStart"))
        txtStart = engine::RefTo(found->GetComponent<engine::Text>());
    level_ui::setShown(target, false);
    if (txtStart) txtStart->text = "";
    StartCoroutine(start(isrestart() ? 0.0f : kStartDelay));
}

engine::Routine MainGame::start(float time) {
    co_await engine::WaitForSeconds(time);
    level_ui::setShown(panelGray, false);
    // Update ignores the timer until this is set, so the start delay takes nothing from the count.
    started = true;
    int hour = engine::LocalTime::hour();
    // Night is 0 to 5 and 19 to 23; 18:59 still counts as morning.
    bool night = hour < 6 || hour > 18;
    if (auto* sound = SoundController::Intance().get())
        sound->Play(night ? SoundController::BACKGROUND_NIGHT : SoundController::BACKGROUND_MORNING,
                    true);
}

void MainGame::Update() {
    if (!started || !notAdd) return;
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        if (txtStart) txtStart->text = std::to_string(static_cast<int>(timer));
    }
    if (timer <= kHandOverAt) return handOver();
    // The count is still between its changes: a resting window is woken for the next one.
    engine::Engine& e = engine::Engine::current();
    // At 4.3 the text reads 4 and the wake is asked for 0.3 s ahead, when the count is due to
    // change.
    e.wakeAt(e.unscaledTime() + (timer - std::floor(timer)));
}

void MainGame::handOver() {
    GameControll::AttachTo(gameObject(),
                           {target, keo1, keo2, Timer, txtScore, panelGameOver, panelPause});
    if (txtStart) txtStart->text = "";
    notAdd = false;
    enabled = false;
}
