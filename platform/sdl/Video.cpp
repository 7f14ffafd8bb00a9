#include "platform/sdl/Video.h"

#include <SDL_image.h>

#include <set>

#include "platform/components/SpriteRenderer.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/VideoImpl.h"
#include "platform/sdl/WindowIdentity.h"
#include "platform/store/DataDir.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiWalk.h"

namespace engine {

SdlLibraries::SdlLibraries(bool withVideo) : video(withVideo) {
    if (video) sdl::nameApp();
    ok = (!video || sdl::openEvents()) && TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG);
}

SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    if (video) sdl::closeEvents();
}

Video::Impl::~Impl() {
    ScreenCapture::setHandler(engine, {});
    ScreenCapture::setShareHandler(engine, {});
}

bool Video::Impl::openWindow(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches, not twice
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    window.reset(SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer = sdl::createWindowRenderer(window.get(), sdl::rendererMode(options.forceSoftware),
                                         description);
    if (!renderer) error = std::string("cannot make a renderer: ") + SDL_GetError();
    return renderer != nullptr;
}

bool Video::Impl::openOffscreen(int width, int height, std::string& error) {
    painter.reset();
    renderer.reset();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
        return false;
    }
    description = "software (offscreen)";
    return true;
}

void Video::Impl::syncScreenSize() {
    int w = options.width, h = options.height;
    if (window) SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    engine.setScreenSize(w, h);
    redraw = true;
}

std::unique_ptr<Video> Video::create(Engine& engine, const VideoOptions& options,
                                     std::string& error) {
    auto impl = std::make_unique<Impl>(engine, options);
    if (!impl->libraries.ok) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return nullptr;
    }
    bool opened = options.window ? impl->openWindow(error)
                                 : impl->openOffscreen(options.width, options.height, error);
    if (!opened) return nullptr;
    impl->fontFile = sdl::findFontFile(engine.resources().contentDir(), engine.log());
    impl->painter =
        std::make_unique<sdl::Painter>(impl->renderer.get(), engine.log(), impl->fontFile);
    impl->syncScreenSize();
#if !defined(__EMSCRIPTEN__)
    // A page's files are in its memory, where a second copy of every raster would only cost.
    if (options.window && !defaultCacheDir().empty())
        impl->painter->pictures().useRasterStore(
            std::make_unique<sdl::RasterStore>(defaultCacheDir() + "/rasters"));
#endif
    engine.log().write("video: " + impl->description);
    std::unique_ptr<Video> video(new Video(std::move(impl)));
    Video* v = video.get();  // the handler is removed when the video goes
    ScreenCapture::setHandler(engine, [v] { return v->captureScreen(); });
    ScreenCapture::setShareHandler(engine, [v](int texture, const std::string& name) {
        return v->sharePicture(texture, name);
    });
    return video;
}

Video::Video(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Video::~Video() = default;

void Video::Impl::present() {
    const bool first = !shown;
    if (first) {
        SDL_ShowWindow(window.get());
        shown = true;
    }
    sendFrame();
    if (!first) return;
    sdl::RasterStore* store = painter->pictures().rasterStore();
    // Rasterised before the first frame, the icon would delay it.
    if (!hostShowsScreen())
        sdl::setWindowIcon(window.get(), engine.resources().contentDir(), engine.log(), store);
    if (store) store->started();
}

void Video::Impl::sendFrame() {
    if (!painter->software()) return SDL_RenderPresent(renderer.get());
    SDL_RenderFlush(renderer.get());
    std::vector<SDL_Rect> rects;
    for (const PixelBox& b : painter->changed())
        rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (exposed)
        SDL_UpdateWindowSurface(window.get());
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window.get(), rects.data(), static_cast<int>(rects.size()));
    exposed = false;
}

void Video::draw(Engine& engine) {
    Impl& m = *impl_;
    if (!m.window &&
        (m.surface->w != engine.screenWidth() || m.surface->h != engine.screenHeight())) {
        std::string error;
        if (!m.openOffscreen(engine.screenWidth(), engine.screenHeight(), error)) {
            engine.log().error(error);
            return;
        }
        m.painter = std::make_unique<sdl::Painter>(m.renderer.get(), engine.log(), m.fontFile);
        m.redraw = true;
    }
    buildDrawList(engine, m.next);
    if (m.drawn && !m.redraw && m.next == m.last) {
        if (m.exposed) m.present();
        return;
    }
    // A frame with pictures still to rasterise waits, the last one staying on screen. It
    // counts as drawn, so the loop does not rest while that work goes on. The first frame has
    // no input to hold up (a window is hidden until then, a page has nothing to tap yet): it
    // takes all its pictures at once, waiting only for those the host's renderer still reads.
    const double ration = m.shown ? sdl::Painter::kRationMs : sdl::Painter::kNoRation;
    if (m.window && !m.painter->prepare(m.next, ration)) {
        ++m.frames;
        return;
    }
    // Offscreen, nobody looks until a screenshot or a capture, which paints the last list.
    if (m.redraw || !m.options.paintChangesOnly) m.painter->forget();
    if (m.window || m.options.paintEveryChange) m.painter->paintChanges(m.next);
    if (m.window) m.present();
    if (engine.sceneName() != m.scene) {
        m.scene = engine.sceneName();
        dropPicturesNotIn(m.next);
        if (hostShowsScreen()) {
            readPicturesAhead(engine);
            rasteriseHiddenAhead(engine);
        }
    }
    std::swap(m.last, m.next);
    m.drawn = true;
    m.redraw = false;
    ++m.frames;
}

// The map's pictures are megabytes that a level never shows: a new scene keeps only what its
// first frame draws.
void Video::dropPicturesNotIn(const DrawList& list) {
    std::set<std::string> used;
    for (const DrawItem& item : list.items)
        if (item.sprite && !item.sprite->file.empty()) used.insert(item.sprite->file);
    impl_->painter->pictures().dropAllBut(used);
}

// A page's pictures are read by the browser off the frames: the scene's hidden ones (the map
// behind the menu) are read while the first one shows, not when a tap shows them.
void Video::readPicturesAhead(const Engine& engine) {
    sdl::PictureCache& pictures = impl_->painter->pictures();
    for (GameObject* o : engine.objects()) {
        const SpriteRenderer* world = o->GetComponent<SpriteRenderer>();
        const Image* ui = o->GetComponent<Image>();
        for (const SpriteRef* sprite :
             {world ? &world->sprite : nullptr, ui ? &ui->sprite : nullptr})
            if (sprite && *sprite && !(*sprite)->file.empty()) pictures.readAhead(**sprite);
    }
}

// The scene's big hidden pictures (the map's bands behind the menu) are made a strip a frame
// while the first screen shows, at the size they will be drawn, so a tap that shows them is
// answered in the next frame. Small ones cost little when they show.
void Video::rasteriseHiddenAhead(Engine& engine) {
    constexpr float kBigArea = 256 * 256;
    const float scale = engine.viewport().scale;
    for (GameObject* o : engine.objects()) {
        const Image* image = o->GetComponent<Image>();
        if (o->activeInHierarchy() || !image || !image->sprite || image->sprite->file.empty() ||
            image->type == ImageType::Sliced || image->preserveAspect || image->coverScreen)
            continue;
        const Rect rect = uiFrameOf(*o).canvasRect();
        const float width = rect.w * scale;
        if (width * rect.h * scale < kBigArea) continue;
        SpriteRef sprite = image->sprite;
        std::weak_ptr<char> alive = impl_->alive;
        Impl* m = impl_.get();
        const auto strip = [alive, m, sprite, width] {
            return alive.expired() || !m->painter ||
                   m->painter->pictures().rasteriseAhead(*sprite, width);
        };
        engine.workAhead(*o, strip, false);  // once shown, the frame makes what it needs
    }
}

bool Video::screenshot(const std::string& png, std::string& error) {
    sdl::Surface frame = impl_->readFrame();
    if (!frame) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(frame.get(), png.c_str()) != 0) {
        error = "cannot write " + png + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool Video::isWindow() const {
    return impl_->window != nullptr;
}
long long Video::framesDrawn() const {
    return impl_->frames;
}
long long Video::pixelsPainted() const {
    return impl_->painter ? impl_->painter->pixelsPainted() : 0;
}
size_t Video::textureBytes() const {
    return impl_->painter ? impl_->painter->pictures().textureBytes() : 0;
}
std::string Video::rendererDescription() const {
    return impl_->description;
}

}  // namespace engine
