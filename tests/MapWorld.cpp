/*
 * Runs the map scene and the level scene from their content files, so a test can go from the menu
 * into a level and back. The constructor registers the components, names the scenes and sets the
 * clock; the open methods build on one another, from the loaded scene to the menu to the world
 * map. The rest reads what objects show or sends input to them, finding them through at().
 */
#include "MapWorld.h"

#include "app/LevelScenario.h"
#include "board/Register.h"
#include "level/Register.h"
#include "menu/Register.h"
#include "platform/components/Register.h"
#include "platform/content/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "services/Register.h"
#include "sound/Register.h"
#include "state/GameData.h"

using namespace engine;

MapWorld::MapWorld() {
    registerEngineComponents();
    registerBoardComponents();
    registerLevelComponents();
    registerSoundComponents();
    registerServiceComponents();
    registerMenuComponents();
    // The name is captured by value because the loop variable is gone when a scene is loaded; the
    // string literal it points to lives on.
    for (const char* name : {"Map", "MainGame"})
        scenes[name] = [name](Engine& e) { loadSceneFile(e, name); };
    installUiEvents(engine);
    // A fixed 10:00 keeps whatever depends on the time of day independent of the machine's clock.
    setClock(10, 0);
}

void MapWorld::setClock(int hour, int minute) {
    engine.clock().simulate(scenario::at(hour, minute));
}

void MapWorld::openMap() {
    engine.LoadSceneNow("Map");
}

void MapWorld::openMenu() {
    openMap();
    // The time counts from the engine's start, not from this call: a new engine steps 183 frames
    // at 60 a second, but one already past 3.05 s steps none.
    until(3.05);
}

void MapWorld::openWorldMap() {
    openMenu();
    tap("Canvas/Menu/Play");
}

GameObject& MapWorld::at(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    if (!o) {
        ADD_FAILURE() << "no object at " << path;
        // The failure is recorded without ending the test, so callers get a real but bare object;
        // textAt() then gives "(no text)".
        return engine.CreateObject("missing " + path);
    }
    return *o;
}

bool MapWorld::shown(const std::string& path) {
    return at(path).activeInHierarchy();
}

std::string MapWorld::textAt(const std::string& path) {
    auto* t = at(path).GetComponent<Text>();
    return t ? t->text : "(no text)";
}

std::string MapWorld::spriteAt(const std::string& path) {
    auto* i = at(path).GetComponent<Image>();
    return i && i->sprite ? i->sprite->name : "(none)";
}

MapWorld::Mission MapWorld::missionIn(const std::string& box,
                                      const std::vector<std::string>& parts) {
    // at() throws if parts has fewer than the four names that are read below.
    auto part = [&](size_t i) { return box + "/" + parts.at(i); };
    auto icon = [&](size_t i) -> std::string {
        // A hidden icon gives "" whatever its picture and count hold, but it must still exist, as
        // shown() reports a missing path as a failure.
        if (!shown(part(i))) return "";
        return spriteAt(part(i)) + " " + textAt(part(i) + "/Count");
    };
    return {shown(part(0)) ? textAt(part(0)) : "", icon(1), icon(2), icon(3)};
}

bool MapWorld::interactable(const std::string& path) {
    auto* b = at(path).GetComponent<Button>();
    return b && b->interactable;
}

void MapWorld::tap(const std::string& path) {
    Vec2 p = engine.viewport().toScreen(rectTransformOf(at(path)).rect().center());
    engine.input().press(p);
    // Press and release fall in separate frames, so the UI sees the finger down before it lifts.
    engine.step(1.0 / 60);
    engine.input().release(p);
    engine.step(1.0 / 60);
}

void MapWorld::back() {
    engine.input().backKey();
    engine.step(1.0 / 60);
}

std::string MapWorld::card(int level) {
    return "Canvas/WorldMap/Scroll/Content/Level" + std::to_string(level);
}
