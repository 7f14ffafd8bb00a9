#include "platform/DataDir.h"

#include <cstdlib>

namespace engine {

namespace {

// Relative values are invalid by the XDG rules and must be ignored.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::string defaultDataDir() {
    if (const char* xdg = absoluteEnv("XDG_DATA_HOME")) return std::string(xdg) + "/fruitcascade";
    if (const char* home = absoluteEnv("HOME"))
        return std::string(home) + "/.local/share/fruitcascade";
    return "./fruitcascade-data";
}

std::string storePath(const std::string& dataDir) {
    return dataDir + "/progress.sqlite";
}

}  // namespace engine
