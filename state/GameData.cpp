#include "state/GameData.h"

#include "platform/Api.h"
#include "state/FruitKinds.h"

bool GameData::TestGame = false;
bool GameData::FirstStart = true;
int GameData::Gold = 0;
bool GameData::NextLevel = false;
bool GameData::Mute = false;
int GameData::TimePlay = 0;
int GameData::TimePlus = 0;
bool GameData::X2 = false;
int GameData::Level = 0;
GameData::MISSIONTYPE GameData::MissionType = GameData::COLLECTION;
int GameData::TargetScore = 0;
GameData::CollectionList GameData::KeoCollection;
std::array<int, 2> GameData::Stars{0, 0};
int GameData::NumKeo1 = 0;
int GameData::NumKeo2 = 0;
engine::SpriteRef GameData::Keo1;
engine::SpriteRef GameData::Keo2;
int GameData::TypePlay = 0;
int GameData::MaxRow = 0;
engine::PrefabRef GameData::IMGKEO;
engine::Ref<engine::GameObject> GameData::TargetCombo;
int GameData::Score = 0;
int GameData::BaseScore = 0;
std::string GameData::Name;
engine::Vec3 GameData::vecReset;
engine::Vec3 GameData::KeoScale{0.38f, 0.38f, 0.38f};
engine::SpriteRef GameData::ScreenShot;
std::vector<engine::PrefabRef> GameData::listIMGKEO;

void GameData::AllLoadData() {
    getlistIMGKEO();
}

void GameData::getlistIMGKEO() {
    listIMGKEO = engine::Engine::current().resources().LoadAll("Prefabs/KEO");
}

engine::PrefabRef GameData::getBean() {
    if (listIMGKEO.empty()) {
        engine::Engine::current().log().error(
            "content: no tile templates under \"Prefabs/KEO\" (were they loaded?)");
        return nullptr;
    }
    int i = engine::Random::Range(0, static_cast<int>(listIMGKEO.size()));
    IMGKEO = listIMGKEO[static_cast<size_t>(i)];
    Name = IMGKEO->name();
    return IMGKEO;
}

GameData::KEOCOLLECTION GameData::getKeoCollection(const std::string& name) {
    return fruit_kinds::byPicture(name).value_or(DUA);  // "Dua", and any other name
}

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
    if (!effect)
        engine::Engine::current().log().error(std::string("content: no effect template \"") + path +
                                              "\"");
    return effect;
}
