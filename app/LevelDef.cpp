#include "app/LevelDef.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "state/GameData.h"

using nlohmann::json;

namespace {

const std::map<std::string, GameData::KEOCOLLECTION>& kinds() {
    static const std::map<std::string, GameData::KEOCOLLECTION> k = {
        {"DAU", GameData::DAU}, {"DUA", GameData::DUA},   {"OT", GameData::OT},
        {"TAO", GameData::TAO}, {"HANH", GameData::HANH}, {"NGO", GameData::NGO}};
    return k;
}

const char* kindName(GameData::KEOCOLLECTION kind) {
    for (const auto& [name, k] : kinds())
        if (k == kind) return name.c_str();
    return "?";
}

const char* pictureOf(GameData::KEOCOLLECTION kind) {
    static const char* names[] = {"Dau", "Dua", "Ot", "Tao", "Hanh", "Ngo"};
    return names[kind];
}

bool wholeNumber(const json& j, const char* field, int min, int& out, std::string& error) {
    if (!j.contains(field)) return true;
    if (!j[field].is_number_integer() || j[field].get<long long>() < min ||
        j[field].get<long long>() > 1000000000) {
        error =
            std::string("field \"") + field + "\" must be a whole number >= " + std::to_string(min);
        return false;
    }
    out = j[field].get<int>();
    return true;
}

bool textField(const json& j, const char* field, std::string& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    if (!it->is_string())
        return error = std::string("field \"") + field + "\" must be a text", false;
    out = it->get<std::string>();
    return true;
}

bool readCollection(const json& list, std::vector<GameData::Collection>& out, std::string& error) {
    if (!list.is_array() || list.empty() || list.size() > 2) {
        error = "field \"Collection\" must list one or two targets";
        return false;
    }
    for (auto& entry : list) {
        std::string kind;
        if (!entry.is_object()) return error = "Collection: each target must be a {...}", false;
        if (!textField(entry, "KeoCollection", kind, error))
            return error = "Collection: " + error, false;
        auto k = kinds().find(kind);
        if (k == kinds().end()) {
            error = "Collection: \"KeoCollection\" must be one of DAU DUA OT TAO HANH NGO";
            return false;
        }
        GameData::Collection c(k->second);
        if (!wholeNumber(entry, "Count", 1, c.Count, error)) return false;
        if (!entry.contains("Count")) return error = "Collection: \"Count\" is missing", false;
        out.push_back(c);
    }
    return true;
}

}  // namespace

bool applyLevelDef(const std::string& text, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    if (!j.is_object()) return error = "must be a JSON object", false;
    for (auto& [k, v] : j.items())
        if (k != "Level" && k != "MissionType" && k != "TargetScore" && k != "Collection" &&
            k != "TimePlay" && k != "Stars")
            return error = "unknown field \"" + k + "\"", false;
    std::string mission = "SCORE";
    if (!textField(j, "MissionType", mission, error)) return false;
    if (mission != "SCORE" && mission != "COLLECTION")
        return error = "field \"MissionType\" must be \"SCORE\" or \"COLLECTION\"", false;
    int level = 1, target = 0, time = 60;
    if (!wholeNumber(j, "Level", 1, level, error) ||
        !wholeNumber(j, "TargetScore", 0, target, error) ||
        !wholeNumber(j, "TimePlay", 1, time, error))
        return false;
    auto collection = std::make_shared<std::vector<GameData::Collection>>();
    if (mission == "COLLECTION" &&
        !readCollection(j.contains("Collection") ? j["Collection"] : json(), *collection, error))
        return false;
    std::array<int, 2> stars{0, 0};
    if (j.contains("Stars")) {
        const json& s = j["Stars"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
            !s[1].is_number_integer() || s[0].get<int>() < 1 || s[1].get<int>() < s[0].get<int>())
            return error = "field \"Stars\" must be [two, three]: whole numbers, 1 <= two <= three",
                   false;
        stars = {s[0].get<int>(), s[1].get<int>()};
    }
    auto& resources = engine::Engine::current().resources();
    GameData::Stars = stars;
    GameData::Level = level;
    GameData::TimePlay = time;
    GameData::MissionType = mission == "SCORE" ? GameData::SCORE : GameData::COLLECTION;
    GameData::TargetScore = target;
    GameData::KeoCollection = collection;
    GameData::Keo1 =
        collection->empty() ? nullptr : resources.sprite(pictureOf((*collection)[0].KeoCollection));
    GameData::Keo2 = collection->size() < 2
                         ? nullptr
                         : resources.sprite(pictureOf((*collection)[1].KeoCollection));
    return true;
}

std::string levelDefJson() {
    json j = {{"Level", GameData::Level},
              {"MissionType", GameData::MissionType == GameData::SCORE ? "SCORE" : "COLLECTION"},
              {"TargetScore", GameData::TargetScore},
              {"TimePlay", GameData::TimePlay}};
    if (GameData::Stars[0] > 0) j["Stars"] = GameData::Stars;
    if (GameData::MissionType == GameData::COLLECTION && GameData::KeoCollection) {
        j["Collection"] = json::array();
        for (const auto& c : *GameData::KeoCollection)
            j["Collection"].push_back(
                {{"KeoCollection", kindName(c.KeoCollection)}, {"Count", c.Count}});
    }
    return j.dump();
}
