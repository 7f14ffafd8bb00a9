#include "app/Register.h"

#include <mutex>

#include "board/BoardContent.h"
#include "board/Register.h"
#include "level/Register.h"
#include "menu/Register.h"
#include "platform/ads/AdSettings.h"
#include "platform/components/Register.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentStamp.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/debug/Probe.h"
#include "services/Register.h"
#include "sound/Register.h"
#include "state/GameData.h"

void registerAllComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::registerEngineComponents();
        engine::registerProbe();
        registerBoardComponents();
        registerSoundComponents();
        registerLevelComponents();
        registerMenuComponents();
        registerServiceComponents();
    });
}

void validateGameContent(engine::Engine& e) {
    engine::validateContent(e);
    checkBoardContent(e);
    engine::ads::AdSettings::Load(engine::ads::AdSettings::fileIn(e.resources().contentDir()));
}

void validateGameContent(engine::Engine& e, const std::string& validated) {
    if (!validated.empty() && engine::contentFingerprint(e.resources().contentDir()) == validated)
        return;
    validateGameContent(e);
}
