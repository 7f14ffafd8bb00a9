#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

// The mission popup shown for the first 4 seconds of a level, and the first-play help, shown
// once per installation.
class targ : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> help;
    engine::Ref<engine::GameObject> p;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> Keo1;
    engine::Ref<engine::GameObject> Keo2;
    // The popup is up; its content follows GameData every frame meanwhile.
    static bool& isPause();
    // Closes the help (the scene's "got it" control); optional.
    engine::Ref<engine::Button> helpClose;

    void Start() override;
    void Update() override;

  private:
    engine::Routine Play();
    void showCollection();
};
