/*
 * Drives the real level scene for tests: the constructor prepares a playable default, a test may
 * then set another level or the clock, open the scene and act on it by object path or screen
 * position. Helpers that look up a path go through at(), which records a test failure when nothing
 * is found. Sounds are observed by a hook that runs as the engine draws and fills the list that
 * count() searches.
 */
#include "LevelWorld.h"

#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "level/MainGame.h"
#include "level/targ.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/content/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "sound/SoundController.h"
#include "state/FruitKinds.h"

LevelWorld::LevelWorld() {
    scenario::Setup setup;
    // Level 1 with a target of 1000 is in place from the start, so a test that doesn't care about
    // the level can open the scene directly.
    setup.level = scenario::scoreLevel(1, 1000);
    scenario::prepare(engine, setup);
    scenes["MainGame"] = [](engine::Engine& e) { engine::loadSceneFile(e, "MainGame"); };
    // One named object is enough to show that the game has gone to the map, without loading the
    // map's content.
    scenes["Map"] = [](engine::Engine& e) { e.CreateObject("MapStandIn"); };
    engine.drawHook = [this] { listen(); };
}

void LevelWorld::scoreLevel(int level, int targetScore, int time) {
    applyLevelDef(scenario::scoreLevel(level, targetScore, time));
}

void LevelWorld::collectLevel(int level, std::vector<GameData::Collection> targets, int time) {
    applyLevelDef(scenario::collectLevel(level, std::move(targets), time));
}

void LevelWorld::setClock(int hour, int minute) {
    engine.clock().simulate(scenario::at(hour, minute));
}

void LevelWorld::openLevel() {
    engine.LoadSceneNow("MainGame");
}

engine::GameObject& LevelWorld::at(const std::string& path) {
    engine::GameObject* o = engine.FindPath(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        // ADD_FAILURE doesn't stop the test, so a reference must still be returned. The
        // placeholder is static, hence valid after the return and shared by later failed lookups.
        static engine::GameObject none("none");
        return none;
    }
    return *o;
}

std::string LevelWorld::textAt(const std::string& path) {
    auto* t = at(path).GetComponent<engine::Text>();
    return t ? t->text : "<no text>";
}

bool LevelWorld::shown(const std::string& path) {
    return at(path).activeInHierarchy();
}

float LevelWorld::fillAt(const std::string& path) {
    auto* i = at(path).GetComponent<engine::Image>();
    // -1 marks an object without an image.
    return i ? i->fillAmount : -1;
}

void LevelWorld::click(const std::string& path) {
    auto* b = at(path).GetComponent<engine::Button>();
    // A failed ASSERT leaves only this method; the calling test carries on.
    ASSERT_NE(b, nullptr) << path << " has no button";
    // Runs the handlers directly, with no input and no frame stepped, so it doesn't show whether a
    // finger could reach the button; tap() goes through the input.
    b->onClick.Invoke();
}

void LevelWorld::tap(const std::string& path) {
    tapScreen(engine.viewport().toScreen(engine::rectTransformOf(at(path)).rect().center()));
}

void LevelWorld::tapScreen(engine::Vec2 screen) {
    engine.input().press(screen);
    // The step between press and release lets a frame see the finger down before it lifts.
    engine.step(1.0 / 60);
    engine.input().release(screen);
    engine.step(1.0 / 60);
}

bool LevelWorld::tapLargestGroup() {
    GameControll* b = board();
    // No board and no choice both end as an empty cell, so the test below covers the two, and b is
    // non-null from there on.
    auto cell = b ? autoplay::choose(*b) : std::nullopt;
    if (!cell || cell->size < 3) return false;
    engine::Vec2 screen =
        engine::Camera::main()->WorldToScreenPoint(b->keoAt(cell->row, cell->column)->position());
    engine.input().press(screen);
    engine.step(1.0 / 60);
    // Unlike tapScreen(), no frame follows the release; the caller must step one before the tap is
    // complete.
    engine.input().release(screen);  // seen in the next frame
    return true;
}

void LevelWorld::back() {
    engine.input().backKey();
    engine.step(1.0 / 60);
}

GameControll* LevelWorld::board() const {
    return engine.FindObjectOfType<GameControll>();
}

void LevelWorld::untilBoard() {
    // At most 1200 frames, which is 20 s at 60 frames a second; a board that already exists costs
    // no step.
    for (int i = 0; i < 60 * 20 && !board(); ++i) engine.step(1.0 / 60);
    ASSERT_NE(board(), nullptr) << "no board after 20 s";
}

void LevelWorld::endLevel(double seconds) {
    if (GameControll* b = board())
        b->EndLevel();
    else
        ADD_FAILURE() << "no board to end the level of";
    // until() takes a time counted from the engine's start, so the wait is added to the current
    // time: 2 s asked for at 30 s runs to 32 s.
    until(engine.unscaledTime() + seconds);
}

void LevelWorld::listen() {
    // Indexed by the CLIP value below, so the names must stay in the enum's order and a clip added
    // there needs its name at the same place.
    static const char* names[] = {"MAINMENU_MORNING",
                                  "MAINMENU_NIGHT",
                                  "BACKGROUND_MORNING",
                                  "BACKGROUND_NIGHT",
                                  "CLICK",
                                  "EAT",
                                  "COMBO",
                                  "CLEAR",
                                  "SEVENT",
                                  "WIN",
                                  "FAIL",
                                  "TICK"};
    SoundController* sound = SoundController::Intance().get();
    if (!sound) return;
    for (int c = SoundController::MAINMENU_MORNING; c <= SoundController::TICK; ++c) {
        engine::AudioSource* source = sound->sourceOf(static_cast<SoundController::CLIP>(c));
        if (!source || !source->isPlaying()) continue;
        played_.push_back(names[c]);
        // Without the stop, a clip still sounding 30 frames later would be counted about 30 times
        // instead of once.
        source->Stop();
    }
}

int LevelWorld::count(const std::string& clip) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& c : played_) n += c == clip;
    return n;
}
