#include "menu/LevelRows.h"

#include <map>
#include <string>

#include "menu/LevelControll.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

GameData::KEOCOLLECTION readKind(const Fields& entry) {
    static const std::map<std::string, GameData::KEOCOLLECTION> kinds = {
        {"DAU", GameData::DAU}, {"DUA", GameData::DUA},   {"OT", GameData::OT},
        {"TAO", GameData::TAO}, {"HANH", GameData::HANH}, {"NGO", GameData::NGO}};
    auto it = kinds.find(entry.String("KeoCollection"));
    if (it == kinds.end())
        entry.fail("KeoCollection", "must be one of DAU, DUA, OT, TAO, HANH, NGO");
    return it->second;
}

GameData::CollectionList readCollection(const Fields& f) {
    auto list = std::make_shared<std::vector<GameData::Collection>>();
    for (const Fields& entry : f.list("Collection")) {
        GameData::Collection c(readKind(entry));
        c.Count = entry.Int("Count");
        if (c.Count < 1) entry.fail("Count", "must be 1 or more");
        list->push_back(c);
    }
    if (list->empty() || list->size() > 2)
        f.fail("Collection", "a COLLECTION level has one or two targets");
    return list;
}

// "Stars": [two, three], optional: what earns the second and the third star.
void readStars(const Fields& f, LevelControll& level) {
    if (!f.has("Stars")) return;
    std::vector<float> v = f.floats("Stars");
    if (v.size() != 2 || v[0] < 1 || v[1] < v[0] || v[0] != static_cast<int>(v[0]) ||
        v[1] != static_cast<int>(v[1]))
        f.fail("Stars", "needs two whole numbers [two stars, three stars], 1 <= two <= three");
    level.Stars = {static_cast<int>(v[0]), static_cast<int>(v[1])};
}

}  // namespace

void readLevel(const Fields& f, LevelControll& level) {
    level.Level = f.Int("Level");
    if (level.Level < 1) f.fail("Level", "must be 1 or more");
    std::string mission = f.String("MissionType");
    if (mission != "SCORE" && mission != "COLLECTION")
        f.fail("MissionType", "must be \"SCORE\" or \"COLLECTION\"");
    level.MissionType = mission == "SCORE" ? GameData::SCORE : GameData::COLLECTION;
    level.TargetScore = f.Int("TargetScore", 0);
    if (level.MissionType == GameData::SCORE && level.TargetScore < 1)
        f.fail("TargetScore", "a SCORE level needs a target of 1 or more");
    if (level.MissionType == GameData::COLLECTION) level.Collection = readCollection(f);
    level.TimePlay = f.Int("TimePlay");
    if (level.TimePlay < 10) f.fail("TimePlay", "must be 10 seconds or more");
    readStars(f, level);
}

namespace {

void placeCard(GameObject& content, const Fields& row, const PrefabRef& card,
               GameObject* panelShop) {
    GameObject& o = Engine::current().Instantiate(*card, {});
    o.SetParent(&content);
    auto& level = o.AddComponent<LevelControll>();
    readLevel(row, level);
    level.panelShop = RefTo(panelShop);
    o.name = "Level" + std::to_string(level.Level);  // findable before the map first shows
    Vec2 at = row.vec2("at", {-1, -1});
    if (at.x < 0 || at.y < 0) row.fail("at", "needs the card's point [x, y] on the map");
    auto& rect = rectTransformOf(o);
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.anchoredPosition = {at.x, -at.y};
}

}  // namespace

void loadLevelCards(GameObject& content, const Fields& f) {
    std::string path = f.String("card");
    PrefabRef card = Engine::current().resources().Load(path);
    if (!card) f.fail("card", "no template \"" + path + "\"");
    GameObject* panelShop = f.object("panelShop");
    auto rows = f.list("levels");
    if (rows.empty()) f.fail("levels", "the world map needs at least one level");
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string which = "levels row " + std::to_string(i + 1);
        try {
            placeCard(content, rows[i], card, panelShop);
        } catch (const ContentError& e) {
            throw ContentError(std::string(e.what()) + " (" + which + ")");
        }
        if (rows[i].Int("Level") != static_cast<int>(i + 1))
            f.fail("levels", which + " must be Level " + std::to_string(i + 1));
    }
}
