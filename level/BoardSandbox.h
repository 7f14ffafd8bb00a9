#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A level without the level screens: sets up GameData as the level start does, plays the level
// tune and attaches the board at once with its seven references. Its own small panels pause,
// resume (also with the back key) and replay.
class BoardSandbox : public engine::Behaviour {
  public:
    // The board's references.
    engine::Ref<engine::GameObject> Target, Keo1, Keo2, PanelGameOver, PanelPause;
    engine::Ref<engine::Text> txtTimer, txtScore;
    // The sandbox's own controls, all optional.
    engine::Ref<engine::Button> pauseButton, resumeButton, replayButton;
    engine::Ref<engine::Text> finalScore;
    // The level played when none was chosen (no --level-def): a score level.
    int defaultTimePlay = 60;
    int defaultTargetScore = 1000;

    void Start() override;
    void Update() override;

  private:
    void setUpLevel() const;
    void playLevelTune() const;
    void attachBoard();
    void wireButtons();
    void resume();
};
