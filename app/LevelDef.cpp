#include "app/LevelDef.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "state/FruitKinds.h"
#include "state/GameData.h"
#include "state/LevelDef.h"

bool applyLevelDefText(const std::string& json, std::string& error) {
    try {
        engine::Fields fields = engine::Fields::parse(json, "--level-def");
        LevelDef def = readLevelDef(fields);
        fields.checkAllRead("a level definition");
        applyLevelDef(def);
        return true;
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
}

std::string levelDefJson() {
    nlohmann::json j = {
        {"Level", GameData::Level()},
        {"MissionType", GameData::MissionType() == GameData::SCORE ? "SCORE" : "COLLECTION"},
        {"TargetScore", GameData::TargetScore()},
        {"TimePlay", GameData::TimePlay()}};
    if (GameData::Stars()[0] > 0) j["Stars"] = GameData::Stars();
    if (GameData::MissionType() == GameData::COLLECTION && GameData::KeoCollection()) {
        j["Collection"] = nlohmann::json::array();
        for (const auto& c : *GameData::KeoCollection())
            j["Collection"].push_back(
                {{"KeoCollection", fruit_kinds::rowName(c.KeoCollection)}, {"Count", c.Count}});
    }
    return j.dump();
}
