#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"
#include "platform/ui/UiWalk.h"

namespace engine::sdl {

namespace {

// Rebuilding the layer costs a whole repaint: it grows only to take in this many more items
// that stayed put over this many frames.
constexpr std::size_t kLayerGrowth = 8;
constexpr int kSettleFrames = 30;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Rect sdlRect(const PixelBox& b) {
    return {b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0)};
}

PixelBox screenOf(const DrawList& list) {
    return {0, 0, list.screenWidth, list.screenHeight};
}

bool sameHeader(const DrawList& a, const DrawList& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.canvasArea == b.canvasArea && a.background == b.background;
}

std::size_t commonHead(const DrawList& a, const DrawList& b) {
    std::size_t n = 0;
    while (n < a.items.size() && n < b.items.size() && a.items[n] == b.items[n]) ++n;
    return n;
}

}  // namespace

void tint(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

namespace {
bool hasFlags(SDL_Renderer* renderer, Uint32 flags) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & flags) == flags;
}
// What is painted stays until painted over, and textures can be targets: a software renderer,
// or a GPU one whose screen the host keeps between frames (a browser's canvas).
bool rendererKeepsPixels(SDL_Renderer* renderer) {
    return hasFlags(renderer, SDL_RENDERER_TARGETTEXTURE) &&
           (hasFlags(renderer, SDL_RENDERER_SOFTWARE) || screenKeepsPixels());
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, Log& log, const std::string& fontFile)
    : renderer_(renderer),
      software_(hasFlags(renderer, SDL_RENDERER_SOFTWARE)),
      keepsPixels_(rendererKeepsPixels(renderer)),
      pictures_(renderer, log),
      texts_(renderer, log, fontFile),
      // A GPU samples a scaled picture by position, so a clip cuts it exactly as it is.
      scaled_(renderer, keepsPixels_ && software_) {
    pictures_.shareClasses(!software_);
    // Scaled copies are keyed by texture: none may outlive a texture the picture cache drops.
    pictures_.onDrop([this](SDL_Texture* t) { scaled_.forget(t); });
}

// A new screen size keeps nothing set for the old one.
PaintContext Painter::context(const DrawList& list) {
    if (list.screenWidth != screenWidth_ || list.screenHeight != screenHeight_) {
        screenWidth_ = list.screenWidth;
        screenHeight_ = list.screenHeight;
        pictures_.setScreen(screenWidth_, screenHeight_);
        texts_.setScreen(screenWidth_, screenHeight_);
        scaled_.setScreen(screenWidth_, screenHeight_);
    }
    return {renderer_,
            pictures_,
            texts_,
            scaled_,
            {0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)},
            false};
}

void Painter::endFrame() {
    texts_.endFrame();
    scaled_.endFrame();
    pictures_.endFrame();
}

void Painter::clipTo(const DrawList& list, const Rect& clip, const PixelBox& area) {
    SDL_Rect r = sdlRect(pixelBox(intersectClip(list.canvasArea, clip)).clipped(area));
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::fillBackground(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color& bg = list.background;
    SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_Rect area = sdlRect(pixelBox(list.canvasArea));
    SDL_RenderFillRect(renderer_, &area);
}

// Items [from, to), clipped to `area`; with bounds, those outside it are skipped.
void Painter::paintItems(const DrawList& list, const std::vector<PixelBox>* bounds,
                         const PixelBox& area, std::size_t from, std::size_t to) {
    PaintContext ctx = context(list);
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        if (bounds && !(*bounds)[i].intersects(area)) continue;
        clipTo(list, item.clip, area);
        if (item.kind == DrawItem::Kind::Text)
            paintText(ctx, item);
        else
            paintPicture(ctx, item);
    }
}

// Every item of `list` over its background, on the whole screen of the current target.
void Painter::paintWhole(const DrawList& list) {
    const PixelBox screen = screenOf(list);
    SDL_Rect all = sdlRect(screen);
    SDL_RenderSetClipRect(renderer_, &all);
    fillBackground(list);
    paintItems(list, nullptr, screen, 0, list.items.size());
    pixelsPainted_ += screen.area();
}

// The layer's items are drawn from it: their rasters are not asked for, so they go after a while
// (the backdrop's screenful among them) and are read again if the layer is repainted.
bool Painter::prepare(const DrawList& list, double rationMs) {
    pictures_.beginRationed(rationMs);
    PaintContext ctx = context(list);
    ctx.dry = true;
    const std::size_t held = painted_ ? layerHolds(list) : 0;
    for (std::size_t i = held; i < list.items.size(); ++i)
        if (list.items[i].kind == DrawItem::Kind::Picture) paintPicture(ctx, list.items[i]);
    return pictures_.endRationed();
}

std::size_t Painter::layerHolds(const DrawList& list) const {
    if (!layer_ || !sameHeader(layerList_, list)) return 0;
    return std::min(layerList_.items.size(), commonHead(layerList_, list));
}

void Painter::paint(const DrawList& list) {
    paintWhole(list);
    changed_.assign(1, screenOf(list));
    SDL_RenderSetClipRect(renderer_, nullptr);
    endFrame();
    if (keepsPixels_) painted_ = std::make_unique<Painted>(Painted{list, boundsOf(list, nullptr)});
}

namespace {
PixelBox itemBounds(PaintContext& ctx, const DrawList& list, const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Picture) return pictureBounds(list, item);
    const PixelBox clip = pixelBox(intersectClip(list.canvasArea, item.clip));
    return textBounds(ctx, item).clipped(clip);
}
}  // namespace

// An item's bounds follow from the item and the list's header alone, so an item the frame
// before also had (at the same place from the start or from the end) keeps its bounds: a text's
// are measured only when it changes.
std::vector<PixelBox> Painter::boundsOf(const DrawList& list, const Painted* before) {
    PaintContext ctx = context(list);
    std::vector<PixelBox> bounds;
    bounds.reserve(list.items.size());
    const std::vector<DrawItem> none;
    const std::vector<DrawItem>& old = before ? before->list.items : none;
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        const DrawItem& item = list.items[i];
        const std::size_t fromEnd = n - i;  // this item's place counted from the end
        if (i < old.size() && old[i] == item) {
            bounds.push_back(before->bounds[i]);
        } else if (fromEnd <= old.size() && old[old.size() - fromEnd] == item) {
            bounds.push_back(before->bounds[old.size() - fromEnd]);
        } else {
            bounds.push_back(itemBounds(ctx, list, item));
        }
    }
    return bounds;
}

// Grows the area until no item of [from, to) that a clip cuts inexactly (see cutExactly)
// crosses its edge. Every other item is made of 1:1 copies, which a clip cuts exactly.
Region Painter::wholeItems(const DrawList& list, const std::vector<PixelBox>& bounds, Region area,
                           std::size_t from, std::size_t to) {
    PaintContext ctx = context(list);
    const PixelBox screen = screenOf(list);
    auto crossesEdge = [&](const PixelBox& b) {
        for (const PixelBox& box : area.boxes())
            if (b.intersects(box) && !box.contains(b.clipped(screen))) return true;
        return false;
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = from; i < to; ++i) {
            if (!crossesEdge(bounds[i]) || cutExactly(ctx, list.items[i])) continue;
            area.add(bounds[i].clipped(screen));
            grown = true;
        }
    }
    return area;
}

// The layer holds bottom items that stayed put. When one of them changes, the layer keeps the
// items below it and is repainted where the others were; when clearly more of them have
// settled, they are painted onto it.
void Painter::keepLayer(const DrawList& list, const std::vector<PixelBox>& bounds,
                        std::size_t stable) {
    const std::size_t held = layerList_.items.size();
    const bool sameScreen = layer_ && sameHeader(layerList_, list);
    const std::size_t alike = sameScreen ? commonHead(layerList_, list) : 0;
    settled_ = std::min(settled_, stable);
    std::size_t take = stable;
    if (sameScreen && alike >= held) {
        if (++settleFrames_ < kSettleFrames) return;
        take = settled_;
        settled_ = stable;
        settleFrames_ = 0;
        if (take < held + kLayerGrowth) return;
    }
    settled_ = stable;
    settleFrames_ = 0;
    take = std::min(take, list.items.size());
    if (!sameScreen) return newLayer(list, bounds, take);
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, layer_.get());
    const std::size_t keep = std::min(take, alike);
    if (keep < held) shrinkLayer(list, bounds, keep);
    if (take > keep) {
        SDL_Rect all = sdlRect(screenOf(list));
        SDL_RenderSetClipRect(renderer_, &all);
        paintItems(list, nullptr, screenOf(list), keep, take);
        for (std::size_t i = keep; i < take; ++i) pixelsPainted_ += bounds[i].area();
    }
    SDL_SetRenderTarget(renderer_, screen);
    layerList_ = list;
    layerList_.items.resize(take);
    layerBounds_.assign(bounds.begin(), bounds.begin() + static_cast<std::ptrdiff_t>(take));
}

// The layer's items from `keep` on go: where they were, it is painted again from the list's
// first `keep` items (which it shares).
void Painter::shrinkLayer(const DrawList& list, const std::vector<PixelBox>& bounds,
                          std::size_t keep) {
    Region gone;
    for (std::size_t i = keep; i < layerBounds_.size(); ++i)
        gone.add(layerBounds_[i].clipped(screenOf(list)));
    gone = wholeItems(list, bounds, gone, 0, keep);
    for (const PixelBox& box : gone.boxes()) {
        SDL_Rect r = sdlRect(box);
        SDL_RenderSetClipRect(renderer_, &r);
        fillBackground(list);
        paintItems(list, &bounds, box, 0, keep);
        pixelsPainted_ += box.area();
    }
}

// A layer for a new screen: the first `take` items painted whole.
void Painter::newLayer(const DrawList& list, const std::vector<PixelBox>& bounds,
                       std::size_t take) {
    int w = 0, h = 0;
    if (layer_) SDL_QueryTexture(layer_.get(), nullptr, nullptr, &w, &h);
    if (w != list.screenWidth || h != list.screenHeight)
        layer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, list.screenWidth,
                                       list.screenHeight));
    layerList_ = list;
    layerList_.items.resize(layer_ ? take : 0);
    layerBounds_.assign(bounds.begin(),
                        bounds.begin() + static_cast<std::ptrdiff_t>(layerList_.items.size()));
    if (!layer_) return;
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, layer_.get());
    SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
    paintWhole(layerList_);
    SDL_SetRenderTarget(renderer_, screen);
}

void Painter::paintArea(const DrawList& list, const std::vector<PixelBox>& bounds,
                        const PixelBox& area, std::size_t from) {
    SDL_Rect r = sdlRect(area);
    SDL_RenderSetClipRect(renderer_, &r);
    if (layer_ && from > 0) {
        SDL_RenderCopy(renderer_, layer_.get(), &r, &r);
    } else {
        fillBackground(list);
    }
    paintItems(list, &bounds, area, from, list.items.size());
    SDL_RenderSetClipRect(renderer_, nullptr);
    pixelsPainted_ += area.area();
}

void Painter::paintChanges(const DrawList& list) {
    if (!keepsPixels_ || !painted_ || !sameHeader(painted_->list, list)) return paint(list);
    std::vector<PixelBox> bounds = boundsOf(list, painted_.get());
    Region area = damage(painted_->list, painted_->bounds, list, bounds);
    changed_.clear();
    if (!area.empty()) {
        keepLayer(list, bounds, commonHead(painted_->list, list));
        area = wholeItems(list, bounds, area, layerList_.items.size(), list.items.size());
        for (const PixelBox& box : area.boxes())
            paintArea(list, bounds, box, layer_ ? layerList_.items.size() : 0);
        changed_ = area.boxes();
    }
    endFrame();
    painted_->list = list;
    painted_->bounds = std::move(bounds);
}

}  // namespace engine::sdl
