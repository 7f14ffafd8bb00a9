#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::sdl {

// Owning handles for SDL objects.
struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SdlFree>;
using Texture = std::unique_ptr<SDL_Texture, SdlFree>;
using Renderer = std::unique_ptr<SDL_Renderer, SdlFree>;
using Window = std::unique_ptr<SDL_Window, SdlFree>;
using Font = std::unique_ptr<TTF_Font, SdlFree>;

}  // namespace engine::sdl
