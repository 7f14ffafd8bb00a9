#include <cmath>

#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

void place(SDL_Renderer* r, SDL_Texture* t, float x, float y, const Color& c) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    tint(t, c);
    SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
    SDL_RenderCopy(r, t, nullptr, &d);
}

}  // namespace

void paintText(PaintContext& ctx, const DrawItem& item) {
    const TextStyle& s = item.style;
    TextFit fit = ctx.texts.fit(item);
    TextKey key{fit.joined(), fit.size, s.bold, s.align, 0};
    SDL_Texture* glyphs = ctx.texts.get(key);
    if (!glyphs) return;
    int w = 0, h = 0;
    SDL_QueryTexture(glyphs, nullptr, nullptr, &w, &h);
    const Rect& d = item.dst;
    float x = s.align == HAlign::Left     ? d.x
              : s.align == HAlign::Center ? d.x + (d.w - w) / 2
                                          : d.x + d.w - w;
    float y = s.valign == VAlign::Top      ? d.y
              : s.valign == VAlign::Middle ? d.y + (d.h - h) / 2
                                           : d.y + d.h - h;
    if (s.shadowOffset.x != 0 || s.shadowOffset.y != 0)
        place(ctx.renderer, glyphs, x + s.shadowOffset.x, y + s.shadowOffset.y, s.shadowColor);
    int outline = static_cast<int>(std::lround(s.outlineWidth));
    if (outline > 0) {
        key.outline = outline;
        if (SDL_Texture* ring = ctx.texts.get(key))
            place(ctx.renderer, ring, x - outline, y - outline, s.outlineColor);
    }
    place(ctx.renderer, glyphs, x, y, item.color);
}

}  // namespace engine::sdl
