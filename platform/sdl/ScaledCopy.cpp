#include "platform/sdl/ScaledCopy.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// Painted frames a scaled texture outlives its last use: remade from its raster in one scaled
// copy, and a screen that animates paints many frames a second.
constexpr long long kKeptFrames = 30;
constexpr long long kCopyBudgetScreens = 2;
constexpr long long kMostScreens = 4;  // the largest scaled copy made
constexpr std::size_t kCopyBudgetBase = 4u << 20;

std::size_t budgetFor(int width, int height) {
    return kCopyBudgetBase + static_cast<std::size_t>(kCopyBudgetScreens * 4 * width * height);
}
}  // namespace

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, bool exact)
    : renderer_(renderer), exact_(exact), scaled_(kKeptFrames, budgetFor(480, 800)) {}

void ScaledCopies::setScreen(int width, int height) {
    scaled_.setBudget(budgetFor(width, height));
    screen_ = {0, 0, width, height};
}

SDL_Texture* ScaledCopies::scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    Key key{texture, src.x, src.y, src.w, src.h, w, h};
    if (SDL_Texture* t = scaled_.find(key)) return t;
    Texture t(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!t) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // Back on a texture target (the still layer), SDL clears the clip: it is set again.
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, t.get());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetRenderTarget(renderer_, screen);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(t.get(), blend);
    return scaled_.put(key, std::move(t));
}

void ScaledCopies::copyHuge(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    SDL_Rect seen;
    if (!SDL_IntersectRect(&dst, &screen_, &seen)) return;
    const double kx = static_cast<double>(src.w) / dst.w, ky = static_cast<double>(src.h) / dst.h;
    const int x0 = static_cast<int>((seen.x - dst.x) * kx),
              y0 = static_cast<int>((seen.y - dst.y) * ky);
    const int x1 = static_cast<int>(std::ceil((seen.x + seen.w - dst.x) * kx));
    const int y1 = static_cast<int>(std::ceil((seen.y + seen.h - dst.y) * ky));
    // The whole source pixels that cover what is seen, drawn where they fall.
    SDL_Rect part{src.x + x0, src.y + y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_Rect at{dst.x + static_cast<int>(x0 / kx), dst.y + static_cast<int>(y0 / ky),
                static_cast<int>(std::ceil(part.w / kx)), static_cast<int>(std::ceil(part.h / ky))};
    SDL_RenderCopy(renderer_, texture, &part, &at);
}

bool ScaledCopies::huge(const SDL_Rect& dst) const {
    return static_cast<long long>(dst.w) * dst.h >
           kMostScreens * static_cast<long long>(screen_.w) * screen_.h;
}

void ScaledCopies::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (huge(dst)) return copyHuge(texture, src, dst);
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

}  // namespace engine::sdl
