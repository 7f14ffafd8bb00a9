#include "app/Register.h"

#include "board/BoardContent.h"
#include "board/Register.h"
#include "level/Register.h"
#include "menu/Register.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Probe.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/ads/AdSettings.h"
#include "platform/components/Register.h"
#include "services/Register.h"
#include "sound/Register.h"
#include "state/GameData.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerEngineComponents();
    engine::registerProbe();
    registerBoardComponents();
    registerSoundComponents();
    registerLevelComponents();
    registerMenuComponents();
    registerServiceComponents();
}

void validateGameContent(engine::Engine& e) {
    engine::validateContent(e);
    checkBoardContent(e);
    engine::ads::AdSettings::Load(engine::ads::AdSettings::fileIn(e.resources().contentDir()));
}
