#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Backend.h"
#include "platform/content/Resources.h"
#include "platform/sdl/RasterStore.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureCache.h"

namespace engine {
class Log;
}

namespace engine::sdl {

// Textures of pictures for one renderer. An SVG is rasterised for the size it is drawn at,
// rounded up to a size class (steps of 2^(1/4)), so a picture that grows or shrinks reuses a
// few textures and every size stays sharp. A big picture (a backdrop, the map) is rasterised at
// exactly the first width it is drawn at, to be copied 1:1, and by classes once it is drawn at
// others. No picture holds more pixels than a few screens
// (a backdrop covering a very long screen is drawn from fewer pixels than it covers), and the
// rasters kept have a byte budget that follows the screen's area: past it, the least recently
// drawn go, and so does a raster not drawn for a couple of seconds of painted frames. A new
// screen size starts afresh. Runtime textures (screen captures) are kept by id.
class PictureCache {
  public:
    PictureCache(SDL_Renderer* renderer, Log& log);

    // The texture to draw `sprite` about `width` pixels wide, and the part of it to use.
    SDL_Texture* get(const Sprite& sprite, float width, SDL_Rect& src);
    // A renderer that scales as it draws (a GPU's) can draw a small SVG from a raster up to
    // twice as wide as asked. Once a picture is asked at a second size class (it grows or
    // shrinks: a tile that pops, an explosion), it is rasterised twice as wide as asked, and
    // every class up to that is drawn from that one raster: one picture made during play,
    // not one for each class it passes through.
    static constexpr int kSharedClasses = 4;  // size steps of 2^(1/4): twice as wide
    // There, without a raster store (a page), a raster not drawn for a while stays (within the
    // budget): made again, it would cost a frame in the middle of a level.
    void shareClasses(bool on);
    // The picture's own size in pixels (0, 0 when it cannot be read).
    Vec2 naturalSize(const Sprite& sprite);
    // Has the host's renderer start reading an SVG picture before it is first drawn, so the
    // frame that first shows it does not wait for that.
    void readAhead(const Sprite& sprite);
    // Rasterises `sprite` ahead of its first drawing, about `width` pixels wide, a strip of
    // rows a call, where the host's renderer draws it (a browser's): no call takes long, and
    // the frame that first shows it finds it made. True once nothing is left to do for it.
    bool rasteriseAhead(const Sprite& sprite, float width);
    // A white pixel, for plain rectangles.
    SDL_Texture* solid() { return solid_.get(); }

    // Frees the textures of every picture file not in `used` (with shared classes, only the
    // big ones); they are rasterised again when next drawn. A new scene calls it with the
    // pictures of its first frame.
    void dropAllBut(const std::set<std::string>& used);
    // The screen the pictures are drawn on; a new size frees every rasterised picture.
    void setScreen(int width, int height);
    // After each painted frame: keeps the rasters within the budget.
    void endFrame() { rasters_.endFrame(); }
    // Until endRationed(), new rasters stop once they have taken `ms` milliseconds (the first
    // is always made): past that, get() gives null for a picture not yet rasterised. True
    // from endRationed() when every picture asked for was there.
    void beginRationed(double ms);
    bool endRationed();
    std::size_t budget() const { return rasters_.budget(); }
    // SVG rasters are looked for in `store` before rasterising, and kept there (a window's).
    void useRasterStore(std::unique_ptr<RasterStore> store) {
        store_ = std::move(store);
        shareClasses(shareClasses_);
    }
    RasterStore* rasterStore() { return store_.get(); }

    // A raster not drawn for this many painted frames goes (a popup's, an explosion's past
    // sizes): read again from the raster store when next drawn.
    static constexpr long long kKeptFrames = 120;
    static constexpr size_t kKeptRuntime = 4;
    int addRuntime(Texture texture);
    SDL_Texture* runtime(int id) const;
    size_t textureCount() const;
    // Called with each texture just before it is destroyed, so keys made of texture pointers
    // can go with it.
    void onDrop(std::function<void(SDL_Texture*)> f);
    size_t textureBytes() const;  // 4 bytes a pixel of every kept texture

  private:
    struct Picture {
        std::string bytes;
        int width = 0, height = 0;
        bool svg = false;
        int exactWidth = 0;  // a big picture's first width since its rasters were dropped
        HostPicture host = HostPicture::Decoding;  // the host's renderer: not asked yet
    };
    Picture* picture(const Sprite& sprite);
    int rasterWidth(Picture& p, float width) const;
    SDL_Texture* shared(Picture& p, const std::string& file, int width);
    SDL_Texture* rasterised(Picture& p, const std::string& file, int width);
    Surface raster(const Picture& p, int width);
    // The picture being made ahead, strip by strip: its key and the rows made so far.
    struct Strips {
        std::pair<std::string, int> key;
        Texture texture;
        int height = 0, done = 0;
    };
    bool startStrips(const Picture& p, const std::pair<std::string, int>& key);
    bool nextStrip();  // one more strip; true once all are made
    SDL_Texture* keepStrips();

    SDL_Renderer* renderer_;
    Log& log_;
    Texture solid_;
    std::map<std::string, Picture> files_;
    std::map<std::string, bool> failed_;
    TextureCache<std::pair<std::string, int>> rasters_;  // by file and rasterised width
    long long screenArea_ = 480 * 800;
    double rationMs_ = -1;  // below 0: no ration
    double rationSpent_ = 0;
    bool rationMissed_ = false;
    std::map<int, Texture> runtime_;
    int nextRuntime_ = 1;
    std::function<void(SDL_Texture*)> onDrop_;
    std::unique_ptr<RasterStore> store_;
    bool shareClasses_ = false;
    std::unique_ptr<Strips> strips_;
};

}  // namespace engine::sdl
