/*
 * Connects component names to the functions that build them from content fields.
 * registerLevelComponents is the entry point: it registers the small visuals, then the level
 * screens through registerLevelScreens, then the sandbox board. A registered loader adds its
 * component to the given object and copies the fields into it.
 */
#include "level/Register.h"

#include <mutex>

#include "level/BoardSandbox.h"
#include "level/Bong.h"
#include "level/ItemLoading.h"
#include "level/MissionViewDown.h"
#include "level/ScreenLoaders.h"
#include "platform/content/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace {

template <class T>
engine::Ref<T> optionalComponent(const engine::Fields& f, const char* key) {
    // The key is tested before the lookup, so an absent one gives an empty Ref and f.component is
    // not asked for it.
    return f.has(key) ? engine::RefTo(f.component<T>(key)) : engine::Ref<T>();
}

// The board in a scene of its own, without the level screens.
void loadSandbox(engine::GameObject& o, const engine::Fields& f) {
    auto& s = o.AddComponent<BoardSandbox>();
    // The keys down to txtScore are read without a has() test, unlike the buttons and finalScore,
    // which a sandbox scene may leave out.
    s.Target = engine::RefTo(f.object("Target"));
    s.Keo1 = engine::RefTo(f.object("Keo1"));
    s.Keo2 = engine::RefTo(f.object("Keo2"));
    s.PanelGameOver = engine::RefTo(f.object("PanelGameOver"));
    s.PanelPause = engine::RefTo(f.object("PanelPause"));
    s.txtTimer = engine::RefTo(f.component<engine::Text>("txtTimer"));
    s.txtScore = engine::RefTo(f.component<engine::Text>("txtScore"));
    s.pauseButton = optionalComponent<engine::Button>(f, "pauseButton");
    s.resumeButton = optionalComponent<engine::Button>(f, "resumeButton");
    s.replayButton = optionalComponent<engine::Button>(f, "replayButton");
    s.finalScore = optionalComponent<engine::Text>(f, "finalScore");
    // The member's own initial value is passed as the fallback, so the defaults stay in
    // BoardSandbox alone.
    s.defaultTimePlay = f.Int("defaultTimePlay", s.defaultTimePlay);
    s.defaultTargetScore = f.Int("defaultTargetScore", s.defaultTargetScore);
}

// The small visual behaviours.
void registerSmallVisuals() {
    engine::RegisterComponent(
        "Bong", [](engine::GameObject& o, const engine::Fields&) { o.AddComponent<Bong>(); });
    engine::RegisterComponent("ItemLoading", [](engine::GameObject& o, const engine::Fields&) {
        o.AddComponent<ItemLoading>();
    });
    engine::RegisterComponent(
        "MissionViewDown", [](engine::GameObject& o, const engine::Fields& f) {
            auto& m = o.AddComponent<MissionViewDown>();
            m.scrollbar = engine::RefTo(f.component<engine::Scrollbar>("scrollbar"));
            m.down = engine::RefTo(f.component<engine::Image>("down"));
        });
}

}  // namespace

void registerLevelComponents() {
    // One flag serves all calls: repeated or simultaneous ones register once, and a caller
    // arriving meanwhile waits for the first to finish. Should the registration throw, the flag
    // stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        registerSmallVisuals();
        registerLevelScreens();
        engine::RegisterComponent("BoardSandbox", loadSandbox);
    });
}
