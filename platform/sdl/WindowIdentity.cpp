#include "platform/sdl/WindowIdentity.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/debug/Log.h"
#include "platform/sdl/RasterStore.h"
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

void setWindowIcon(SDL_Window* window, const std::string& contentDir, Log& log,
                   RasterStore* store) {
    const std::string file = contentDir + "/pictures/ui/app_icon.svg";
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string svg = bytes.str();
    Surface icon = store && in ? store->find(svg, kIconSize) : nullptr;
    if (!icon && in) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        icon.reset(IMG_LoadSizedSVG_RW(rw, kIconSize, kIconSize));
        SDL_RWclose(rw);
        if (icon && store) store->keep(svg, kIconSize, *icon);
    }
    if (!icon) {
        log.write("no window icon: cannot read " + file + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace engine::sdl
