#include "platform/sdl/WindowIdentity.h"

#include <SDL_image.h>

#include "platform/debug/Log.h"
#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

namespace {

constexpr int kIconSize = 256;

}  // namespace

void nameApp() {
    // SDL reads these from the environment, not as hints; a value the user set still wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", FC_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", FC_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Fruit Cascade");
}

void setWindowIcon(SDL_Window* window, const std::string& contentDir, Log& log) {
    const std::string file = contentDir + "/pictures/ui/app_icon.svg";
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    Surface icon(in ? IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize) : nullptr);
    if (in) SDL_RWclose(in);
    if (!icon) {
        log.write("no window icon: cannot read " + file + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace engine::sdl
