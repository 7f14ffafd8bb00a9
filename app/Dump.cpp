#include "app/Dump.h"

#include <nlohmann/json.hpp>

#include "app/BoardAccess.h"
#include "app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/GameData.h"

using nlohmann::json;

namespace {

json vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json spriteName(const engine::SpriteRef& s) {
    return s ? json(s->name) : json(nullptr);
}

json gameData() {
    json collection = nullptr;
    if (GameData::KeoCollection()) {
        collection = json::array();
        for (auto& c : *GameData::KeoCollection())
            collection.push_back(
                {{"KeoCollection", static_cast<int>(c.KeoCollection)}, {"Count", c.Count}});
    }
    auto* combo = GameData::TargetCombo().get();
    return {{"TestGame", GameData::TestGame()},
            {"FirstStart", GameData::FirstStart()},
            {"Gold", GameData::Gold()},
            {"NextLevel", GameData::NextLevel()},
            {"Mute", GameData::Mute()},
            {"TimePlay", GameData::TimePlay()},
            {"TimePlus", GameData::TimePlus()},
            {"X2", GameData::X2()},
            {"Level", GameData::Level()},
            {"MissionType", GameData::MissionType() == GameData::SCORE ? "SCORE" : "COLLECTION"},
            {"TargetScore", GameData::TargetScore()},
            {"KeoCollection", collection},
            {"NumKeo1", GameData::NumKeo1()},
            {"NumKeo2", GameData::NumKeo2()},
            {"Keo1", spriteName(GameData::Keo1())},
            {"Keo2", spriteName(GameData::Keo2())},
            {"TypePlay", GameData::TypePlay()},
            {"MaxRow", GameData::MaxRow()},
            {"IMGKEO", GameData::IMGKEO() ? json(GameData::IMGKEO()->name()) : json(nullptr)},
            {"TargetCombo", combo ? json(combo->path()) : json(nullptr)},
            {"Score", GameData::Score()},
            {"BaseScore", GameData::BaseScore()},
            {"Name", GameData::Name()},
            {"vecReset", vec(GameData::vecReset())},
            {"KeoScale", vec(GameData::KeoScale)},
            {"ScreenShot", spriteName(GameData::ScreenShot())},
            {"templates", GameData::templateCount()}};
}

json objects(engine::Engine& e) {
    json list = json::array();
    for (auto* o : e.objects()) {
        json entry = {{"path", o->path()}, {"active", o->activeInHierarchy()}};
        if (auto text = scene_query::textOf(*o)) entry["text"] = *text;
        list.push_back(entry);
    }
    return list;
}

json store(engine::Engine& e) {
    json out = json::object();
    for (auto& [k, v] : e.store().entries()) out[k] = v;
    return out;
}

// Paths and logged texts may hold any bytes: bad UTF-8 becomes U+FFFD instead of throwing.
std::string text(const json& state, int indent) {
    return state.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string dumpState(engine::Engine& e, bool withLog) {
    json out = {{"scene", e.sceneName()},
                {"time", e.unscaledTime()},
                {"frame", e.frameCount()},
                {"GameData", gameData()},
                {"board", json::parse(board_access::dumpJson())},
                {"objects", objects(e)},
                {"store", store(e)}};
    if (withLog) out["log"] = e.log().lines();
    return text(out, 2);
}

std::string dumpGame(engine::Engine& e) {
    json out = {{"GameData", gameData()},
                {"board", json::parse(board_access::dumpJson())},
                {"store", store(e)}};
    return text(out, -1);
}
