#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "state/GameState.h"

// The result panel: told of the level's end by the board, it judges the mission once, one
// second after the end, shows score, target or counts and the outcome, records a completed
// level, fills its background in over a second, and offers replay, next and back to the map.
// The watch button, where the device keeps a best run of the level, plays that run back.
// Its buttons appear only once the result is recorded, so a late tap on the board cannot leave
// a won level unrecorded, and take only presses that begin 0.4 s after the panel has come to
// rest, so a late tap cannot land on them either.
class PanelGameOver : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> BG_GameOver;
    engine::Ref<engine::GameObject> keo1;
    engine::Ref<engine::GameObject> keo2;
    engine::Ref<engine::GameObject> ReplayWenWin;
    engine::Ref<engine::GameObject> ReplayWenFailed;
    engine::Ref<engine::GameObject> Next;
    engine::Ref<engine::GameObject> Cancel;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> ThongBao;
    engine::Ref<engine::GameObject> Score;
    engine::Ref<engine::GameObject> Buttons;  // the row of outcome buttons, shown with the result
    engine::Ref<engine::GameObject>
        Stars;  // optional: a StarRow, the stars a completed level earned
    engine::Ref<engine::GameObject> starGoals;  // optional: a text, what 2 and 3 stars need
    // Optional: a button that plays the player's kept best run of the level back, shown once
    // the panel stands still (the run just judged is kept by then) when there is one to show.
    engine::Ref<engine::GameObject> Watch;

  private:
    int a = 0;

  public:
    void Start() override;
    void ButReplay();
    void ButNext();
    void ButCancel();
    void ButWatch();
    // The result has been decided and recorded, and the buttons are up.
    bool decided() const { return decided_; }

  private:
    engine::Routine delayGameOver();
    void GameOver();
    void fillBackground();
    void judge();
    void Completed();
    void recordStars();
    void Failed();
    void showCollection();
    void showShort(const engine::Ref<engine::GameObject>& text, const std::string& head,
                   int missing);
    void showShortCount(const engine::Ref<engine::GameObject>& fruit, int collected, int required);
    static constexpr engine::Color kShortColor{0.86f, 0.12f, 0.10f, 1};
    void showMessage(const char* ending);
    void pressed();
    void comeToRest();
    void offerBestRun();
    void refuseWatch(const std::string& why);
    void refusePresses(double until);

    static constexpr double kPressGuardSeconds = 0.4;
    bool atRest_ = false;  // the background has filled: the panel stands still

    LevelEnd end_;
    bool decided_ = false;
};
