/*
 * Lets scene files create the sound controller and hand it its twelve clips.
 */
#include "sound/Register.h"

#include <mutex>

#include "platform/content/Fields.h"
#include "sound/SoundController.h"

namespace {

void loadSoundController(engine::GameObject& o, const engine::Fields& f) {
    // Start builds the audio sources from these members, so they must hold their clips by then.
    // Each field name in the scene matches the member it fills.
    auto& s = o.AddComponent<SoundController>();
    s.MainMenuMorning = f.clip("MainMenuMorning");
    s.MainMenuNight = f.clip("MainMenuNight");
    s.BackGroundMorning = f.clip("BackGroundMorning");
    s.BackGroundNight = f.clip("BackGroundNight");
    s.Click = f.clip("Click");
    s.Eat = f.clip("Eat");
    s.Combo = f.clip("Combo");
    s.Clear = f.clip("Clear");
    s.Seven = f.clip("Seven");
    s.Win = f.clip("Win");
    s.Fail = f.clip("Fail");
    s.Tick = f.clip("Tick");
}

}  // namespace

void registerSoundComponents() {
    // Guards against registering the name again on a repeated call.
    static std::once_flag once;
    std::call_once(once, [] { engine::RegisterComponent("SoundController", loadSoundController); });
}
