// Renders an SVG to a square PNG through SDL2_image (the rasteriser the game draws its art with),
// so the installed icons are the game's own picture at each size.
//
// fc_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

int main(int argc, char** argv) {
    int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: fc_icon IN.svg SIZE OUT.png (SIZE 1 to 4096)\n");
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    std::unique_ptr<SDL_Surface, SurfaceFree> picture(in ? IMG_LoadSizedSVG_RW(in, size, size)
                                                         : nullptr);
    if (in) SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "fc_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    if (IMG_SavePNG(picture.get(), argv[3]) != 0) {
        std::fprintf(stderr, "fc_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
