#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// The pause panel: resume (also by the back key) or leave for the map.
class Pause : public engine::Behaviour {
  private:
    engine::Ref<engine::Image> image;

  public:
    engine::Ref<engine::Button> resume;
    engine::Ref<engine::Button> menu;

    void Start() override;
    void Update() override;
    void Resume();
    void Menu();

  private:
    // Resumes after this frame's steps, so the board's step does not read the same back-key
    // press as a new pause.
    engine::Routine resumeAfterSteps();
};
