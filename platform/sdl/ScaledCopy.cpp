#include "platform/sdl/ScaledCopy.h"

namespace engine::sdl {

namespace {
constexpr long long kKeptFrames = 120;  // painted frames a scaled texture outlives its last use
}

SDL_Texture* ScaledCopies::scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    Key key{texture, src.x, src.y, src.w, src.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    Texture t(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!t) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t.get());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetRenderTarget(renderer_, screen);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(t.get(), blend);
    return (scaled_[key] = Entry{std::move(t), frame_}).texture.get();
}

void ScaledCopies::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (!exact_ || (src.w == dst.w && src.h == dst.h)) {
        SDL_RenderCopy(renderer_, texture, &src, &dst);
        return;
    }
    SDL_Texture* t = scaled(texture, src, dst.w, dst.h);
    if (!t) return;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

void ScaledCopies::endFrame() {
    ++frame_;
    for (auto it = scaled_.begin(); it != scaled_.end();)
        it = frame_ - it->second.lastUsed > kKeptFrames ? scaled_.erase(it) : std::next(it);
}

}  // namespace engine::sdl
