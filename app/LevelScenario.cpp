#include "app/LevelScenario.h"

#include "app/BoardAccess.h"
#include "app/Dump.h"
#include "app/Register.h"
#include "app/SceneQuery.h"
#include "board/GameControll.h"
#include "platform/null/NullDisplay.h"
#include "platform/ui/UiEvents.h"

namespace scenario {

LevelDef scoreLevel(int level, int targetScore, int seconds) {
    LevelDef def;
    def.Level = level;
    def.MissionType = GameData::SCORE;
    def.TargetScore = targetScore;
    def.TimePlay = seconds;
    return def;
}

LevelDef collectLevel(int level, std::vector<GameData::Collection> targets, int seconds) {
    LevelDef def = scoreLevel(level, 0, seconds);
    def.MissionType = GameData::COLLECTION;
    def.Collection = std::move(targets);
    return def;
}

GameData::Collection target(GameData::KEOCOLLECTION kind, int count) {
    GameData::Collection c(kind);
    c.Count = count;
    return c;
}

void prepare(engine::Engine& e, const Setup& setup) {
    engine::CurrentEngine current(e);
    registerAllComponents();
    e.log().setEcho(false);
    e.random().seed(setup.seed);
    e.clock().simulate(setup.clock);
    engine::installUiEvents(e);
    applyLevelDef(setup.level);
}

uint64_t fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace scenario

LevelScenario::LevelScenario(const scenario::Setup& setup)
    : engine_(std::make_unique<engine::Engine>(setup.contentDir)) {
    scenario::prepare(*engine_, setup);
    std::string error;
    display_ = engine::openNullDisplay(*engine_, {}, error);
    engine_->drawHook = [this] { display_->draw(*engine_); };
}

LevelScenario::~LevelScenario() = default;

void LevelScenario::open() {
    engine::CurrentEngine current(*engine_);
    engine_->LoadSceneNow("MainGame");
}

void LevelScenario::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (releasePending_) engine_->input().release(releaseAt_);
        releasePending_ = false;
        engine_->step(scenario::kFrame);
    }
}

GameControll* LevelScenario::untilBoard(double seconds) {
    const double end = engine_->unscaledTime() + seconds;
    while (!board() && engine_->unscaledTime() < end) step();
    return board();
}

GameControll* LevelScenario::board() const {
    return engine_->FindObjectOfType<GameControll>();
}

bool LevelScenario::tapCell(int row, int column) {
    engine::CurrentEngine current(*engine_);
    auto at = board_access::cellPosition(row, column);
    if (!at) return false;
    releaseAt_ = scene_query::worldToScreen(*engine_, *at);
    engine_->input().press(releaseAt_);
    releasePending_ = true;
    return true;
}

std::string LevelScenario::state() const {
    engine::CurrentEngine current(*engine_);
    return dumpGame(*engine_);
}
