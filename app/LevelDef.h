#pragma once
#include <string>

// Sets the level's definition in GameData as a level button would, from a JSON object with
// the level button's field names. On bad input returns false with what is wrong.
bool applyLevelDef(const std::string& json, std::string& error);
// The current level's definition in GameData, as the JSON object applyLevelDef reads: two
// definitions that play alike give the same text.
std::string levelDefJson();
