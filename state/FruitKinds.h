#pragma once
#include <array>
#include <optional>
#include <string>

#include "state/GameData.h"

// The six fruit kinds by name: the name a level row gives ("DAU") and the name of the kind's
// picture and tile template ("Dau"), in the order of GameData::KEOCOLLECTION.
namespace fruit_kinds {

struct Names {
    GameData::KEOCOLLECTION kind;
    const char* row;
    const char* picture;
};
inline constexpr std::array<Names, 6> kAll{{{GameData::DAU, "DAU", "Dau"},
                                            {GameData::DUA, "DUA", "Dua"},
                                            {GameData::OT, "OT", "Ot"},
                                            {GameData::TAO, "TAO", "Tao"},
                                            {GameData::HANH, "HANH", "Hanh"},
                                            {GameData::NGO, "NGO", "Ngo"}}};

const char* rowName(GameData::KEOCOLLECTION kind);
const char* picture(GameData::KEOCOLLECTION kind);
std::optional<GameData::KEOCOLLECTION> byRowName(const std::string& name);
std::optional<GameData::KEOCOLLECTION> byPicture(const std::string& name);
// Every row name or every picture name, `separator` between them: "DAU, DUA, ...".
std::string rowNames(const std::string& separator);
std::string pictures(const std::string& separator);

}  // namespace fruit_kinds
