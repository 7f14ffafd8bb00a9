#pragma once
#include <string>
#include <vector>

#include "platform/render/Damage.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/ScaledCopy.h"
#include "platform/sdl/TextCache.h"

namespace engine::sdl {

struct PaintContext {
    SDL_Renderer* renderer;
    PictureCache& pictures;
    TextCache& texts;
    ScaledCopies& scaled;
    Rect screen;       // the whole target, for pictures that cover it
    bool dry = false;  // only fetch the pictures, draw nothing
};

// A picture drawn turned or mirrored: SDL scales and turns it in one step, which a clip cuts
// inexactly (every other picture is copied through ScaledCopies).
bool turnedOrFlipped(const DrawItem& item);
// Pictures: simple, sliced and filled images, and plain rectangles.
void paintPicture(PaintContext& ctx, const DrawItem& item);
// Texts with their outline and shadow.
void paintText(PaintContext& ctx, const DrawItem& item);
// The pixels a text's textures cover (before its clip).
PixelBox textBounds(PaintContext& ctx, const DrawItem& item);
// False for a picture that a clip cuts inexactly: turned, mirrored or radially filled (SDL draws
// those in one step), or on a software renderer scaled as it is copied (far larger than the
// screen).
bool cutExactly(PaintContext& ctx, const DrawItem& item);
// Sets the texture's colour and opacity for the next copy.
void tint(SDL_Texture* texture, const Color& color);

// Rasterises draw lists through one SDL renderer (a window's or a surface's): the same code
// for the screen, headless screenshots and the gallery.
//
// On a software renderer the target keeps its pixels, so a frame repaints only the area that
// differs from the frame painted before it, and the list's bottom items that stay put (sky,
// board, cell backgrounds) come from one opaque texture. When one of them changes, the texture
// gives up the items from it on and is repainted only where those lay; items that settle are
// painted onto it. The pixels are those of a whole repaint: a scaled picture is never cut by the
// repainted area's edge (the area grows to take it whole), and the texture is copied 1:1.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, Log& log, const std::string& fontFile);
    // Paints the whole frame.
    void paint(const DrawList& list);
    // Paints what differs from the frame painted last; all of it on an accelerated renderer
    // or after forget().
    void paintChanges(const DrawList& list);
    // Rasterises the pictures `list` needs, `rationMs` milliseconds' worth (at least one
    // picture) a call, painting nothing; true once all of them are there. A window keeps its
    // last frame meanwhile, so a new scene's pictures hold up input for one picture at most.
    static constexpr double kRationMs = 8;
    static constexpr double kNoRation = -1;  // every picture in one call
    bool prepare(const DrawList& list, double rationMs = kRationMs);
    // The target's pixels were lost (a resized or exposed window).
    void forget() { painted_.reset(); }
    // A software renderer: the frame is a surface, which a window can show box by box.
    bool software() const { return software_; }
    // The boxes the last paint changed: all of the screen after a whole repaint.
    const std::vector<PixelBox>& changed() const { return changed_; }
    long long pixelsPainted() const { return pixelsPainted_; }  // repainted so far, for benches
    PictureCache& pictures() { return pictures_; }
    TextCache& texts() { return texts_; }

  private:
    struct Painted {
        DrawList list;
        std::vector<PixelBox> bounds;
    };
    std::vector<PixelBox> boundsOf(const DrawList& list, const Painted* before);
    Region wholeItems(const DrawList& list, const std::vector<PixelBox>& bounds, Region area,
                      std::size_t from, std::size_t to);
    void keepLayer(const DrawList& list, const std::vector<PixelBox>& bounds, std::size_t stable);
    void shrinkLayer(const DrawList& list, const std::vector<PixelBox>& bounds, std::size_t keep);
    void newLayer(const DrawList& list, const std::vector<PixelBox>& bounds, std::size_t take);
    void paintArea(const DrawList& list, const std::vector<PixelBox>& bounds, const PixelBox& area,
                   std::size_t from);
    void paintItems(const DrawList& list, const std::vector<PixelBox>* bounds, const PixelBox& area,
                    std::size_t from, std::size_t to);
    void fillBackground(const DrawList& list);
    void paintWhole(const DrawList& list);
    PaintContext context(const DrawList& list);
    std::size_t layerHolds(const DrawList& list) const;  // its first items, which it shows
    void endFrame();
    void clipTo(const DrawList& list, const Rect& clip, const PixelBox& area);

    SDL_Renderer* renderer_;
    bool software_;
    bool keepsPixels_;  // parts of a frame can be repainted
    PictureCache pictures_;
    TextCache texts_;
    ScaledCopies scaled_;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::unique_ptr<Painted> painted_;
    std::vector<PixelBox> changed_;
    Texture layer_;       // the letterbox, background and the first layerItems_ items
    DrawList layerList_;  // what the layer shows: the list's header and those items
    std::vector<PixelBox> layerBounds_;  // the bounds of those items
    std::size_t settled_ = 0;  // fewest items that stayed put in a frame since settleFrames_ = 0
    int settleFrames_ = 0;
    long long pixelsPainted_ = 0;
};

}  // namespace engine::sdl
