#pragma once

#include <string>

namespace engine {

// A clip's name from its file: no folder, no extension ("content/audio/eat.score" -> "eat").
inline std::string clipNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace engine
