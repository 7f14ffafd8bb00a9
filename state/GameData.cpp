/*
 * Gives static access to the game state held by the current engine, and picks tile and effect
 * templates from the loaded resources. The accessors return references into GameState, so
 * assigning through one changes the state for every caller. AllLoadData must run before getBean,
 * which draws from the list it fills.
 */
#include "state/GameData.h"

#include "platform/Api.h"
#include "state/FruitKinds.h"
#include "state/GameState.h"

bool& GameData::TestGame() {
    return GameState::current().TestGame;
}
bool& GameData::FirstStart() {
    return GameState::current().FirstStart;
}
// The ceiling is not enforced here, so additions should go through GoldPlus: with 999998 gold,
// adding 5 gives 999999.
int& GameData::Gold() {
    return GameState::current().Gold;
}
bool& GameData::NextLevel() {
    return GameState::current().NextLevel;
}
bool& GameData::Mute() {
    return GameState::current().Mute;
}
int& GameData::TimePlay() {
    return GameState::current().TimePlay;
}
int& GameData::TimePlus() {
    return GameState::current().TimePlus;
}
int& GameData::TimeSoft() {
    return GameState::current().TimeSoft;
}
bool& GameData::X2() {
    return GameState::current().X2;
}
int& GameData::Level() {
    return GameState::current().Level;
}
GameData::MISSIONTYPE& GameData::MissionType() {
    return GameState::current().MissionType;
}
int& GameData::TargetScore() {
    return GameState::current().TargetScore;
}
// Null until a level's targets are assigned, so test it before reading the list.
GameData::CollectionList& GameData::KeoCollection() {
    return GameState::current().KeoCollection;
}
std::array<int, 2>& GameData::Stars() {
    return GameState::current().Stars;
}
int& GameData::NumKeo1() {
    return GameState::current().NumKeo1;
}
int& GameData::NumKeo2() {
    return GameState::current().NumKeo2;
}
engine::SpriteRef& GameData::Keo1() {
    return GameState::current().Keo1;
}
engine::SpriteRef& GameData::Keo2() {
    return GameState::current().Keo2;
}
int& GameData::TypePlay() {
    return GameState::current().TypePlay;
}
int& GameData::MaxRow() {
    return GameState::current().MaxRow;
}
engine::PrefabRef& GameData::IMGKEO() {
    return GameState::current().IMGKEO;
}
engine::Ref<engine::GameObject>& GameData::TargetCombo() {
    return GameState::current().TargetCombo;
}
// Points earned but not yet added to the level score are kept apart, in GameState's pendingScore.
int& GameData::Score() {
    return GameState::current().Score;
}
int& GameData::BaseScore() {
    return GameState::current().BaseScore;
}
std::string& GameData::Name() {
    return GameState::current().Name;
}
engine::Vec3& GameData::vecReset() {
    return GameState::current().vecReset;
}
// Set by the ScreenShot component at each capture, so it holds the latest picture.
engine::SpriteRef& GameData::ScreenShot() {
    return GameState::current().ScreenShot;
}
std::vector<engine::PrefabRef>& GameData::listIMGKEO() {
    return GameState::current().listIMGKEO;
}

// Zero until AllLoadData has found templates.
size_t GameData::templateCount() {
    return listIMGKEO().size();
}

void GameData::AllLoadData() {
    getlistIMGKEO();
}

void GameData::getlistIMGKEO() {
    // Replaces the list rather than adding to it, so loading again does not pile up duplicates and
    // skew the draw in getBean.
    listIMGKEO() = engine::Engine::current().resources().LoadAll("Prefabs/KEO");
}

engine::PrefabRef GameData::getBean() {
    if (listIMGKEO().empty()) {
        engine::Engine::current().log().error(
            "content: no tile templates under \"Prefabs/KEO\" (were they loaded?)");
        return nullptr;
    }
    // The result is used directly as an index, which relies on Range leaving out its upper bound:
    // with 6 templates, i is 0 to 5.
    int i = engine::Random::Range(0, static_cast<int>(listIMGKEO().size()));
    IMGKEO() = listIMGKEO()[static_cast<size_t>(i)];
    // IMGKEO and Name change together, so Name tells which template was drawn last.
    Name() = IMGKEO()->name();
    return IMGKEO();
}

// Expects the picture spelling. A row name is not recognised: "DAU" finds no picture and comes
// back as DUA.
GameData::KEOCOLLECTION GameData::getKeoCollection(const std::string& name) {
    return fruit_kinds::byPicture(name).value_or(DUA);  // "Dua", and any other name
}

// Takes picture names too. Some kinds share an effect: Ot and Dua are green, Ngo and Hanh yellow.
// An unknown name gets red here, although getKeoCollection counts it as DUA. The results are
// string literals, so the pointer stays valid.
const char* GameData::effectPath(const std::string& type) {
    if (type == "Tao") return "EF/explosionRed";
    if (type == "Ot") return "EF/explosionGreen";
    if (type == "Dau") return "EF/explosionPink";
    if (type == "Ngo") return "EF/explosionYellow";
    if (type == "Hanh") return "EF/explosionYellow";
    if (type == "Dua") return "EF/explosionGreen";
    return "EF/explosionRed";
}

engine::PrefabRef GameData::loadEF(const std::string& type) {
    const char* path = effectPath(type);
    engine::PrefabRef effect = engine::Engine::current().resources().Load(path);
    // A missing template is logged and returned as null, so callers must check before using it.
    if (!effect)
        engine::Engine::current().log().error(std::string("content: no effect template \"") + path +
                                              "\"");
    return effect;
}
