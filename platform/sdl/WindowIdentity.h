#pragma once
#include <SDL.h>

#include <string>

namespace engine {
class Log;
}

namespace engine::sdl {

class RasterStore;

// Names the program to the desktop (X11 WM_CLASS, Wayland app id) as its desktop entry is
// named, so the task bar finds the entry and its icon. Call before the video starts.
void nameApp();
// Gives the window the game's icon, drawn from the content's own picture (or from its raster in
// `store`, when there is one).
void setWindowIcon(SDL_Window* window, const std::string& contentDir, Log& log, RasterStore* store);

}  // namespace engine::sdl
