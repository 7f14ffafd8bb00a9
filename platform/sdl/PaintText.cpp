#include <cmath>

#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

// Where a text's textures go: the glyphs, their shadow and their outline ring.
struct TextLayout {
    SDL_Texture* glyphs = nullptr;
    SDL_Texture* ring = nullptr;
    SDL_Rect at{}, shadow{}, ringAt{};
    bool hasShadow = false;
};

SDL_Rect placed(SDL_Texture* t, float x, float y) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
}

TextLayout layout(PaintContext& ctx, const DrawItem& item) {
    const TextStyle& s = item.style;
    TextFit fit = ctx.texts.fit(item);
    TextKey key{fit.joined(), fit.size, s.bold, s.align, 0};
    TextLayout l;
    l.glyphs = ctx.texts.get(key);
    if (!l.glyphs) return l;
    int w = 0, h = 0;
    SDL_QueryTexture(l.glyphs, nullptr, nullptr, &w, &h);
    const Rect& d = item.dst;
    float x = s.align == HAlign::Left     ? d.x
              : s.align == HAlign::Center ? d.x + (d.w - w) / 2
                                          : d.x + d.w - w;
    float y = s.valign == VAlign::Top      ? d.y
              : s.valign == VAlign::Middle ? d.y + (d.h - h) / 2
                                           : d.y + d.h - h;
    l.at = placed(l.glyphs, x, y);
    l.hasShadow = s.shadowOffset.x != 0 || s.shadowOffset.y != 0;
    l.shadow = placed(l.glyphs, x + s.shadowOffset.x, y + s.shadowOffset.y);
    int outline = static_cast<int>(std::lround(s.outlineWidth));
    if (outline > 0) {
        key.outline = outline;
        l.ring = ctx.texts.get(key);
        if (l.ring) l.ringAt = placed(l.ring, x - outline, y - outline);
    }
    return l;
}

void place(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& d, const Color& c) {
    tint(t, c);
    SDL_RenderCopy(r, t, nullptr, &d);
}

PixelBox box(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace

void paintText(PaintContext& ctx, const DrawItem& item) {
    TextLayout l = layout(ctx, item);
    if (!l.glyphs) return;
    const TextStyle& s = item.style;
    if (l.hasShadow) place(ctx.renderer, l.glyphs, l.shadow, s.shadowColor);
    if (l.ring) place(ctx.renderer, l.ring, l.ringAt, s.outlineColor);
    place(ctx.renderer, l.glyphs, l.at, item.color);
}

PixelBox textBounds(PaintContext& ctx, const DrawItem& item) {
    TextLayout l = layout(ctx, item);
    if (!l.glyphs) return {};
    PixelBox b = box(l.at);
    if (l.hasShadow) b = b.united(box(l.shadow));
    if (l.ring) b = b.united(box(l.ringAt));
    return b;
}

}  // namespace engine::sdl
