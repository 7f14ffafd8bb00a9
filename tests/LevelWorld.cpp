#include "LevelWorld.h"

#include "app/Autoplay.h"
#include "board/Register.h"
#include "level/MainGame.h"
#include "level/Register.h"
#include "level/targ.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/components/Register.h"
#include "platform/content/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "services/Register.h"
#include "sound/Register.h"
#include "sound/SoundController.h"
#include "state/FruitKinds.h"

LevelWorld::LevelWorld() {
    engine::registerEngineComponents();
    registerBoardComponents();
    registerLevelComponents();
    registerSoundComponents();
    registerServiceComponents();
    engine::installUiEvents(engine);  // taps reach the buttons as on a device
    scenes["MainGame"] = [](engine::Engine& e) { engine::loadSceneFile(e, "MainGame"); };
    scenes["Map"] = [](engine::Engine& e) { e.CreateObject("MapStandIn"); };
    setClock(10, 0);
    engine.drawHook = [this] { listen(); };
    resetStatics();
    scoreLevel(1, 1000);
}

LevelWorld::~LevelWorld() {
    resetStatics();
}

void LevelWorld::resetStatics() {
    GameData::Score = 0;
    GameData::NumKeo1 = 0;
    GameData::NumKeo2 = 0;
    GameData::X2 = false;
    GameData::TimePlus = 0;
    GameData::NextLevel = false;
    GameData::BaseScore = 10;
    MainGame::isrestart = false;
    GameControll::isGameOver = false;
    GameControll::isPause = false;
    targ::isPause = false;
}

void LevelWorld::scoreLevel(int level, int targetScore, int time) {
    GameData::Level = level;
    GameData::TimePlay = time;
    GameData::MissionType = GameData::SCORE;
    GameData::TargetScore = targetScore;
    GameData::KeoCollection = std::make_shared<std::vector<GameData::Collection>>();
    GameData::Keo1 = nullptr;
    GameData::Keo2 = nullptr;
}

void LevelWorld::collectLevel(int level, std::vector<GameData::Collection> targets, int time) {
    scoreLevel(level, 0, time);
    GameData::MissionType = GameData::COLLECTION;
    auto& res = engine.resources();
    GameData::Keo1 = res.sprite(fruit_kinds::picture(targets.at(0).KeoCollection));
    if (targets.size() > 1)
        GameData::Keo2 = res.sprite(fruit_kinds::picture(targets[1].KeoCollection));
    GameData::KeoCollection =
        std::make_shared<std::vector<GameData::Collection>>(std::move(targets));
}

void LevelWorld::setClock(int hour, int minute) {
    // 2026-12-23 00:00:00 as seconds since 1970.
    constexpr long long kDay = 1797984000;
    engine.clock().simulate(kDay + hour * 3600 + minute * 60);
}

void LevelWorld::openLevel() {
    engine.LoadSceneNow("MainGame");
}

engine::GameObject& LevelWorld::at(const std::string& path) {
    engine::GameObject* o = engine.FindPath(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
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
    return i ? i->fillAmount : -1;
}

void LevelWorld::click(const std::string& path) {
    auto* b = at(path).GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path << " has no button";
    b->onClick.Invoke();
}

void LevelWorld::tap(const std::string& path) {
    tapScreen(engine.viewport().toScreen(engine::rectTransformOf(at(path)).rect().center()));
}

void LevelWorld::tapScreen(engine::Vec2 screen) {
    engine.input().press(screen);
    engine.step(1.0 / 60);
    engine.input().release(screen);
    engine.step(1.0 / 60);
}

bool LevelWorld::tapLargestGroup() {
    GameControll* b = board();
    auto cell = b ? autoplay::choose(*b) : std::nullopt;
    if (!cell || cell->size < 3) return false;
    engine::Vec2 screen =
        engine::Camera::main()->WorldToScreenPoint(b->keoAt(cell->row, cell->column)->position());
    engine.input().press(screen);
    engine.step(1.0 / 60);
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
    for (int i = 0; i < 60 * 20 && !board(); ++i) engine.step(1.0 / 60);
    ASSERT_NE(board(), nullptr) << "no board after 20 s";
}

void LevelWorld::endLevel(double seconds) {
    GameControll::isGameOver = true;
    until(engine.unscaledTime() + seconds);
}

void LevelWorld::listen() {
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
                                  "FAIL"};
    SoundController* sound = SoundController::Intance.get();
    if (!sound) return;
    for (int c = SoundController::MAINMENU_MORNING; c <= SoundController::FAIL; ++c) {
        engine::AudioSource* source = sound->sourceOf(static_cast<SoundController::CLIP>(c));
        if (!source || !source->isPlaying()) continue;
        played_.push_back(names[c]);
        source->Stop();
    }
}

int LevelWorld::count(const std::string& clip) const {
    int n = 0;
    for (auto& c : played_) n += c == clip;
    return n;
}
