#pragma once
#include <array>
#include <vector>

#include "state/GameData.h"

namespace engine {
class Fields;
}

// One level's definition as a level row gives it: a plain value, so that it can be copied,
// compared and recorded.
struct LevelDef {
    int Level = 1;
    GameData::MISSIONTYPE MissionType = GameData::SCORE;
    int TargetScore = 0;                           // a SCORE level's target
    std::vector<GameData::Collection> Collection;  // a COLLECTION level's one or two targets
    int TimePlay = 60;                             // seconds
    std::array<int, 2> Stars{0, 0};                // see GameData::Stars()

    bool operator==(const LevelDef& other) const;
};

// Reads a level row (Level, MissionType, TargetScore, Collection, TimePlay, Stars). A missing or
// bad value throws a ContentError naming the file, the object and the field. The map's rows and
// the command line's level both come through here, so both have the same limits.
LevelDef readLevelDef(const engine::Fields& f);

// The level's definition copied into GameData as a level button does, the targets' pictures
// taken from the resources by the kinds' names.
void applyLevelDef(const LevelDef& def);
