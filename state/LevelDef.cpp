/*
 * Turns a content row into a checked LevelDef and copies such a value into the global GameData
 * that the level plays from. readLevelDef tests the fields one after another and leaves the target
 * list and the star thresholds to helpers; the first bad value ends the reading through fail(),
 * which throws. applyLevelDef checks nothing itself, so the limits hold only for definitions that
 * came through the reader.
 */
#include "state/LevelDef.h"

#include <memory>
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "state/FruitKinds.h"

using engine::Fields;

namespace {

GameData::KEOCOLLECTION readKind(const Fields& entry) {
    auto kind = fruit_kinds::byRowName(entry.String("KeoCollection"));
    // fail() throws, so the dereference below is reached only with a kind that was found.
    if (!kind) entry.fail("KeoCollection", "must be one of " + fruit_kinds::rowNames(", "));
    return *kind;
}

std::vector<GameData::Collection> readCollection(const Fields& f) {
    std::vector<GameData::Collection> list;
    for (const Fields& entry : f.list("Collection")) {
        GameData::Collection c(readKind(entry));
        c.Count = entry.Int("Count");
        if (c.Count < 1) entry.fail("Count", "must be 1 or more");
        list.push_back(c);
    }
    // The bounds are checked after the loop, so a bad entry is reported before a wrong number of
    // entries.
    if (list.empty() || list.size() > 2)
        f.fail("Collection", "a COLLECTION level has one or two targets");
    return list;
}

// "Stars": [two, three], optional: what earns the second and the third star.
std::array<int, 2> readStars(const Fields& f) {
    // {0, 0} means no thresholds were given; a list that is present can't produce it, since its
    // first number must be at least 1.
    if (!f.has("Stars")) return {0, 0};
    std::vector<float> v = f.floats("Stars");
    // The size test comes first because the rest indexes both elements, and the 1e9 bound precedes
    // the casts because converting a float beyond int's range is undefined. [1500, 3000] passes;
    // [1500.5, 3000] fails, as 1500.5 differs from its cast, 1500.
    if (v.size() != 2 || v[0] < 1 || v[1] < v[0] || v[1] > 1e9f || v[0] != static_cast<int>(v[0]) ||
        v[1] != static_cast<int>(v[1]))
        f.fail("Stars", "needs two whole numbers [two stars, three stars], 1 <= two <= three");
    return {static_cast<int>(v[0]), static_cast<int>(v[1])};
}

}  // namespace

bool LevelDef::operator==(const LevelDef& o) const {
    // Equal sizes make the indexing of both lists below valid. Targets are compared by position,
    // so the same two in the other order are unequal.
    if (Collection.size() != o.Collection.size()) return false;
    for (size_t i = 0; i < Collection.size(); ++i)
        if (Collection[i].KeoCollection != o.Collection[i].KeoCollection ||
            Collection[i].Count != o.Collection[i].Count)
            return false;
    return Level == o.Level && MissionType == o.MissionType && TargetScore == o.TargetScore &&
           TimePlay == o.TimePlay && Stars == o.Stars;
}

LevelDef readLevelDef(const Fields& f) {
    LevelDef def;
    def.Level = f.Int("Level");
    if (def.Level < 1) f.fail("Level", "must be 1 or more");
    std::string mission = f.String("MissionType");
    if (mission != "SCORE" && mission != "COLLECTION")
        f.fail("MissionType", "must be \"SCORE\" or \"COLLECTION\"");
    def.MissionType = mission == "SCORE" ? GameData::SCORE : GameData::COLLECTION;
    // The default of 0 makes the field optional for a COLLECTION level, while a SCORE level
    // without it fails the next check.
    def.TargetScore = f.Int("TargetScore", 0);
    if (def.MissionType == GameData::SCORE && def.TargetScore < 1)
        f.fail("TargetScore", "a SCORE level needs a target of 1 or more");
    // A SCORE row's Collection field is not even read, so its list stays empty.
    if (def.MissionType == GameData::COLLECTION) def.Collection = readCollection(f);
    def.TimePlay = f.Int("TimePlay");
    if (def.TimePlay < 10) f.fail("TimePlay", "must be 10 seconds or more");
    def.Stars = readStars(f);
    return def;
}

void applyLevelDef(const LevelDef& def) {
    auto& resources = engine::Engine::current().resources();
    // An index past the last target gives null, so a level with one target clears Keo2 instead of
    // keeping the previous level's picture.
    auto pictureOf = [&](size_t i) {
        return i < def.Collection.size()
                   ? resources.sprite(fruit_kinds::picture(def.Collection[i].KeoCollection))
                   : nullptr;
    };
    GameData::Level() = def.Level;
    GameData::TimePlay() = def.TimePlay;
    GameData::TimeSoft() = 0;
    GameData::MissionType() = def.MissionType;
    GameData::TargetScore() = def.TargetScore;
    // A fresh vector for each call: counts changed through GameData don't reach def, and a holder
    // of the previous list keeps that one.
    GameData::KeoCollection() = std::make_shared<std::vector<GameData::Collection>>(def.Collection);
    GameData::Stars() = def.Stars;
    GameData::Keo1() = pictureOf(0);
    GameData::Keo2() = pictureOf(1);
}
