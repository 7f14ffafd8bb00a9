#pragma once
#include <tuple>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureCache.h"

namespace engine::sdl {

// Scaled copies made exact. A part of a texture drawn at another size is first scaled into a
// texture of exactly the drawn size (as SDL's software renderer itself does at the screen's
// edge), which is then copied 1:1. A 1:1 copy cut by a clip keeps the pixels it keeps; a
// scaled one cut by a clip samples its texture anew, so a repainted area would show a seam.
// Scaled textures not drawn for a while are dropped, and those of past frames once they hold
// more than a couple of screens (a picture that grows makes one a frame). A picture drawn far
// larger than the screen (a backdrop covering a very long one) is cut to the screen first and
// scaled as it is copied: the software renderer would make a buffer of its whole size. Only
// where the painter repaints parts of a frame (a software renderer); elsewhere the renderer scales
// as it copies.
class ScaledCopies {
  public:
    ScaledCopies(SDL_Renderer* renderer, bool exact);
    bool exact() const { return exact_; }
    // Copies `src` of `texture` onto `dst` with the texture's colour, opacity and blending.
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    // A copy far larger than the screen scales as it copies, which a clip cuts inexactly.
    bool huge(const SDL_Rect& dst) const;
    void endFrame() { scaled_.endFrame(); }
    // The copies of a texture about to be destroyed go first (a new one may take its address).
    void forget(SDL_Texture* texture) {
        scaled_.eraseIf([texture](const Key& key) { return std::get<0>(key) == texture; });
    }
    void setScreen(int width, int height);
    size_t size() const { return scaled_.size(); }
    size_t bytes() const { return scaled_.bytes(); }

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    SDL_Texture* scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    SDL_Renderer* renderer_;
    bool exact_;
    TextureCache<Key> scaled_;
    void copyHuge(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    SDL_Rect screen_{0, 0, 480, 800};
};

}  // namespace engine::sdl
