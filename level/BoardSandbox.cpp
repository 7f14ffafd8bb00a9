/*
 * Runs a board without the level screens around it. Start first makes sure a level is set, then
 * picks the tune by the local hour, attaches the board to its own object and wires the buttons.
 * Buttons and board share the static pause flag, which Update also clears on the back key.
 */
#include "level/BoardSandbox.h"

#include "board/GameControll.h"
#include "level/MainGame.h"
#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

void BoardSandbox::Start() {
    setUpLevel();
    playLevelTune();
    attachBoard();
    wireButtons();
}

void BoardSandbox::setUpLevel() const {
    // No play time means no level was chosen; a chosen one keeps its mission, time and target.
    if (GameData::TimePlay() <= 0) {
        GameData::MissionType() = GameData::SCORE;
        GameData::TimePlay() = defaultTimePlay;
        GameData::TargetScore() = defaultTargetScore;
    }
    MainGame::PrepareLevel();
}

void BoardSandbox::playLevelTune() const {
    auto* sound = SoundController::Intance().get();
    if (!sound) return;
    int hour = engine::LocalTime::hour();
    // Hours 19 to 5 count as night; 18:59 still plays the morning tune.
    bool night = hour < 6 || hour > 18;
    sound->Play(night ? SoundController::BACKGROUND_NIGHT : SoundController::BACKGROUND_MORNING,
                true);
}

void BoardSandbox::attachBoard() {
    // Filled by position, so the order must stay that of HandOver: two swapped references of one
    // type would still compile.
    GameControll::AttachTo(gameObject(),
                           {Target, Keo1, Keo2, txtTimer, txtScore, PanelGameOver, PanelPause});
}

void BoardSandbox::wireButtons() {
    if (pauseButton) pauseButton->onClick.AddListener([] { GameControll::isPause() = true; });
    if (resumeButton) resumeButton->onClick.AddListener([this] { resume(); });
    if (replayButton)
        replayButton->onClick.AddListener([] { engine::SceneManager::ReloadScene(); });
}

void BoardSandbox::Update() {
    // This step runs before the board's, as a pause panel's would.
    if (GameControll::isPause() && !GameControll::isGameOver() && engine::Input::GetBackKeyDown())
        resume();
    // Rewritten each frame after the end, so points that reach the score late still show.
    if (GameControll::isGameOver() && finalScore)
        finalScore->text = "Score " + std::to_string(GameData::Score());
}

void BoardSandbox::resume() {
    GameControll::isPause() = false;
    if (PanelPause) PanelPause->SetActive(false);
}
