#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiWalk.h"

namespace engine::sdl {

namespace {
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Rect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect screenOf(const DrawList& list) {
    return {0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
}
}  // namespace

void tint(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

Painter::Painter(SDL_Renderer* renderer, Log& log, const std::string& fontFile)
    : renderer_(renderer), pictures_(renderer, log), texts_(renderer, log, fontFile) {}

void Painter::clipTo(const DrawList& list, const Rect& clip) {
    SDL_Rect r = pixelRect(intersectClip(screenOf(list), clip));
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::paint(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color& bg = list.background;
    SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderClear(renderer_);  // the canvas covers the whole screen: no bars
    PaintContext ctx{renderer_, pictures_, texts_, screenOf(list)};
    for (const DrawItem& item : list.items) {
        clipTo(list, item.clip);
        if (item.kind == DrawItem::Kind::Text)
            paintText(ctx, item);
        else
            paintPicture(ctx, item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.endFrame();
}

}  // namespace engine::sdl
