#pragma once
#include <string>

#include "platform/render/DrawList.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"

namespace engine::sdl {

struct PaintContext {
    SDL_Renderer* renderer;
    PictureCache& pictures;
    TextCache& texts;
    Rect screen;
};

// Pictures: simple, sliced and filled images, and plain rectangles.
void paintPicture(PaintContext& ctx, const DrawItem& item);
// Texts with their outline and shadow.
void paintText(PaintContext& ctx, const DrawItem& item);
// Sets the texture's colour and opacity for the next copy.
void tint(SDL_Texture* texture, const Color& color);

// Rasterises draw lists through one SDL renderer (a window's or a surface's): the same code
// for the screen, headless screenshots and the gallery.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, Log& log, const std::string& fontFile);
    void paint(const DrawList& list);
    PictureCache& pictures() { return pictures_; }
    TextCache& texts() { return texts_; }

  private:
    void clipTo(const DrawList& list, const Rect& clip);
    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextCache texts_;
};

}  // namespace engine::sdl
