#pragma once
#include <map>
#include <tuple>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

// Scaled copies made exact. A part of a texture drawn at another size is first scaled into a
// texture of exactly the drawn size (as SDL's software renderer itself does at the screen's
// edge), which is then copied 1:1. A 1:1 copy cut by a clip keeps the pixels it keeps; a
// scaled one cut by a clip samples its texture anew, so a repainted area would show a seam.
// Scaled textures not drawn for a while are dropped. Only where the painter repaints parts of a
// frame (a software renderer); elsewhere the renderer scales as it copies.
class ScaledCopies {
  public:
    ScaledCopies(SDL_Renderer* renderer, bool exact) : renderer_(renderer), exact_(exact) {}
    bool exact() const { return exact_; }
    // Copies `src` of `texture` onto `dst` with the texture's colour, opacity and blending.
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    void endFrame();
    void clear() { scaled_.clear(); }
    size_t size() const { return scaled_.size(); }

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    struct Entry {
        Texture texture;
        long long lastUsed = 0;
    };
    SDL_Texture* scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    SDL_Renderer* renderer_;
    bool exact_;
    std::map<Key, Entry> scaled_;
    long long frame_ = 0;
};

}  // namespace engine::sdl
