#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Cover.h"
#include "platform/sdl/Painter.h"
#include "platform/ui/ImageFill.h"

namespace engine::sdl {

namespace {

int px(float v) {
    return static_cast<int>(std::lround(v));
}

SDL_FRect frect(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

Rect fitted(const Rect& dst, Vec2 natural) {
    if (natural.x <= 0 || natural.y <= 0) return dst;
    float s = std::min(dst.w / natural.x, dst.h / natural.y);
    float w = natural.x * s, h = natural.y * s;
    return {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
}

// The picture at its own shape over the whole screen, centred (the item's clip shows a part).
Rect coveringScreen(const Rect& screen, Vec2 natural) {
    Vec2 c = screen.center();
    return scaledAbout(c, natural, coverScale(c, natural, screen));
}

// Whole pixels as the software renderer takes them, so the picture does not move.
SDL_Rect wholePixels(const Rect& dst) {
    return {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
            static_cast<int>(dst.h)};
}

// Where a picture item is drawn: its rectangle, fitted to the picture's shape or covering the
// screen when it asks to be.
Rect drawnRect(PaintContext& ctx, const DrawItem& item) {
    if (!item.sprite) return item.dst;
    if (item.fill.coverScreen)
        return coveringScreen(ctx.screen, ctx.pictures.naturalSize(*item.sprite));
    if (item.fill.preserveAspect) return fitted(item.dst, ctx.pictures.naturalSize(*item.sprite));
    return item.dst;
}

void copy(PaintContext& ctx, SDL_Texture* t, const SDL_Rect& src, const DrawItem& item,
          const Rect& dst) {
    if (ctx.scaled.exact() && !turnedOrFlipped(item)) {
        return ctx.scaled.copy(t, src, wholePixels(dst));
    }
    SDL_FRect d = frect(dst);
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(ctx.renderer, t, &src, &d, item.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// Nine patches: the corners keep their size, the edges stretch one way, the middle both.
void sliced(PaintContext& ctx, const DrawItem& item) {
    const Sprite& sprite = *item.sprite;
    Vec2 natural = ctx.pictures.naturalSize(sprite);
    SDL_Rect src;
    SDL_Texture* t = ctx.pictures.get(sprite, natural.x * item.fill.borderScale, src);
    if (!t || natural.x <= 0 || ctx.dry) return;
    tint(t, item.color);
    const Border& b = item.fill.border;
    float k = src.w / natural.x, s = item.fill.borderScale;
    float fit = std::min({1.0f, item.dst.w / std::max(1e-3f, (b.left + b.right) * s),
                          item.dst.h / std::max(1e-3f, (b.top + b.bottom) * s)});
    // Edges snapped to whole pixels on both sides, so neighbouring patches meet without a seam.
    const Rect& d = item.dst;
    float fs = s * fit;
    int sx[4] = {0, px(b.left * k), src.w - px(b.right * k), src.w};
    int sy[4] = {0, px(b.top * k), src.h - px(b.bottom * k), src.h};
    int dx[4] = {px(d.x), px(d.x + b.left * fs), px(d.x + d.w - b.right * fs), px(d.x + d.w)};
    int dy[4] = {px(d.y), px(d.y + b.top * fs), px(d.y + d.h - b.bottom * fs), px(d.y + d.h)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect sr{src.x + sx[col], src.y + sy[row], sx[col + 1] - sx[col],
                        sy[row + 1] - sy[row]};
            SDL_Rect dr{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            ctx.scaled.copy(t, sr, dr);
        }
}

void radial(PaintContext& ctx, SDL_Texture* t, const SDL_Rect& src, const DrawItem& item,
            const Rect& dst) {
    std::vector<Vec2> fan = radialFillFan(item.fill.origin, item.fill.amount, item.fill.clockwise);
    if (fan.size() < 3) return;
    int tw = 1, th = 1;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    SDL_Color c{byte(item.color.r), byte(item.color.g), byte(item.color.b), byte(item.color.a)};
    std::vector<SDL_Vertex> v;
    v.reserve(fan.size());
    for (Vec2 p : fan)
        v.push_back({{dst.x + p.x * dst.w, dst.y + p.y * dst.h},
                     c,
                     {(src.x + p.x * src.w) / tw, (src.y + p.y * src.h) / th}});
    std::vector<int> index;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i)
        index.insert(index.end(), {0, i, i + 1});
    tint(t, {1, 1, 1, 1});
    SDL_RenderGeometry(ctx.renderer, t, v.data(), static_cast<int>(v.size()), index.data(),
                       static_cast<int>(index.size()));
}

void filled(PaintContext& ctx, SDL_Texture* t, const SDL_Rect& src, const DrawItem& item,
            const Rect& dst) {
    if (item.fill.method == FillMethod::Radial360) return radial(ctx, t, src, item, dst);
    Rect a = linearFillArea(item.fill.method, item.fill.origin, item.fill.amount);
    if (a.w <= 0 || a.h <= 0) return;
    SDL_Rect part{src.x + static_cast<int>(a.x * src.w), src.y + static_cast<int>(a.y * src.h),
                  std::max(1, px(a.w * src.w)), std::max(1, px(a.h * src.h))};
    copy(ctx, t, part, item, {dst.x + a.x * dst.w, dst.y + a.y * dst.h, a.w * dst.w, a.h * dst.h});
}

}  // namespace

bool turnedOrFlipped(const DrawItem& item) {
    return item.flipX || item.flipY || std::fmod(item.angle, 360.0f) != 0;
}

bool cutExactly(PaintContext& ctx, const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Text) return true;
    if (turnedOrFlipped(item)) return false;
    if (item.fill.type == ImageType::Filled && item.fill.method == FillMethod::Radial360)
        return false;
    return !ctx.scaled.exact() || !ctx.scaled.huge(wholePixels(drawnRect(ctx, item)));
}

void paintPicture(PaintContext& ctx, const DrawItem& item) {
    if (item.color.a <= 0) return;  // clear: nothing to blend
    if (item.sprite && item.fill.type == ImageType::Sliced) return sliced(ctx, item);
    const Rect dst = drawnRect(ctx, item);
    SDL_Texture* t = ctx.pictures.solid();
    SDL_Rect src{0, 0, 1, 1};
    if (item.sprite) t = ctx.pictures.get(*item.sprite, dst.w, src);
    if (!t || ctx.dry) return;
    tint(t, item.color);
    if (item.fill.type == ImageType::Filled) return filled(ctx, t, src, item, dst);
    copy(ctx, t, src, item, dst);
}

}  // namespace engine::sdl
