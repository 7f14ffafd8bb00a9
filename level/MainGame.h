#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

// Opens every level: prepares the shared state, covers the board for the start delay, counts
// down from 6 and then hands the HUD and panels to a new board controller on its own object.
class MainGame : public engine::Behaviour {
  private:
    engine::Ref<engine::Text> txtStart;
    float timer = 7.0f;
    bool notAdd = true;

  public:
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> keo1;
    engine::Ref<engine::GameObject> keo2;
    engine::Ref<engine::GameObject> panelGray;
    engine::Ref<engine::GameObject> panelGameOver;
    engine::Ref<engine::GameObject> panelPause;

  private:
    bool started = false;

  public:
    // Set by the replay button; stays set for the rest of the game.
    static bool& isrestart();

    // The level's shared state for a fresh start: results cleared, tiles loaded, scoring base
    // and boosters applied (and cleared).
    static void PrepareLevel();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine start(float time);
    void handOver();
};
