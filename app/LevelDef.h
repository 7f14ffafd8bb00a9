#pragma once
#include <string>

// Sets the level's definition in GameData as a level button would, from the --level-def JSON
// object: a level row read by the map's own reader, with its limits. On bad input returns
// false with the message naming the field.
bool applyLevelDefText(const std::string& json, std::string& error);
// The current level's definition in GameData, as the JSON object a level row holds: what a
// replay records and applyLevelDefText reads back.
std::string levelDefJson();
