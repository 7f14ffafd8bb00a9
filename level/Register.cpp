#include "level/Register.h"

#include <mutex>

#include "level/AutoDestroy.h"
#include "level/Bong.h"
#include "level/ItemLoading.h"
#include "level/MissionViewDown.h"
#include "level/ScreenLoaders.h"
#include "platform/content/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace {

// The small visual behaviours.
void registerSmallVisuals() {
    engine::RegisterComponent("AutoDestroy", [](engine::GameObject& o, const engine::Fields& f) {
        o.AddComponent<AutoDestroy>().timeDes = f.Float("timeDes", 0);
    });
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
    static std::once_flag once;
    std::call_once(once, [] {
        registerSmallVisuals();
        registerLevelScreens();
    });
}
