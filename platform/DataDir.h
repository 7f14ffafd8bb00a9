#pragma once

#include <string>

namespace engine {

// The user's data folder: $XDG_DATA_HOME/fruitcascade, else ~/.local/share/fruitcascade, else
// ./fruitcascade-data when there is no home folder.
std::string defaultDataDir();
// Where the saved progress lives inside a data folder.
std::string storePath(const std::string& dataDir);

}  // namespace engine
