#pragma once
#include <string>

namespace engine {
class Log;
}

namespace engine::sdl {

// The game's font: a .ttf under content/fonts, else Comfortaa Bold (fonts-comfortaa), else
// DejaVu Sans Bold with a log line. Empty when none is installed.
std::string findFontFile(const std::string& contentDir, Log& log);

}  // namespace engine::sdl
