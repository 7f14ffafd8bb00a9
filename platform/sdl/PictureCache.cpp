#include "platform/sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/Backend.h"
#include "platform/debug/Log.h"
#include "platform/render/SvgSize.h"

namespace engine::sdl {

namespace {

int sizeStep(float width) {
    float w = std::max(8.0f, width);
    return static_cast<int>(std::ceil(std::pow(2.0f, std::ceil(std::log2(w) * 4 - 1e-3f) / 4)));
}

// Pictures this big are often drawn at one size only: rasterised at exactly that width they are
// copied 1:1 instead of needing a scaled copy of their own.
constexpr long long kExactArea = 256 * 256;
// A GPU keeps rasters up to this big over a new scene.
constexpr long long kKeptArea = 4 * kExactArea;
// The map is five screens tall; nothing drawn needs more pixels than that.
constexpr long long kMaxScreens = 6;
// The rasters kept: the pictures of a scene or two at this screen size, whatever its shape.
constexpr long long kBudgetScreens = 4;
constexpr std::size_t kBudgetBase = 16u << 20;

std::size_t budgetFor(long long screenArea) {
    return kBudgetBase + static_cast<std::size_t>(kBudgetScreens * screenArea * 4);
}

bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

Surface load(const std::string& bytes, bool svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!svg || width <= 0) return Surface(IMG_Load_RW(rw, 1));
    Surface s(IMG_LoadSizedSVG_RW(rw, width, 0));
    SDL_RWclose(rw);
    return s;
}

// How every picture's texture is drawn: blended, smoothly scaled.
Texture styled(Texture t) {
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

// A software renderer blends a picture onto the screen and the still layer (both ARGB8888 or
// its opaque twin) by its direct path only when the picture has their layout; nanosvg's RGBA
// went through the per-pixel converting one. Rasters are kept so in the raster store too, so a
// start's first frame converts nothing.
Surface inRendererLayout(SDL_Renderer* r, Surface s) {
    SDL_RendererInfo info{};
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888 || SDL_GetRendererInfo(r, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return s;
    Surface argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return argb ? std::move(argb) : std::move(s);
}

Texture toTexture(SDL_Renderer* r, Surface s) {
    s = inRendererLayout(r, std::move(s));
    return styled(Texture(s ? SDL_CreateTextureFromSurface(r, s.get()) : nullptr));
}

// A strip made ahead has about this many pixels: drawn and uploaded in some 25 ms of a slow
// phone's time.
constexpr int kStripPixels = 1 << 17;

// The host's renderer keeps the picture's shape, as nanosvg does for a width alone.
int hostHeight(int width, int naturalWidth, int naturalHeight) {
    const double height = static_cast<double>(width) * naturalHeight / std::max(1, naturalWidth);
    return std::max(1, static_cast<int>(std::lround(height)));
}

// Its pixels go straight to the texture (a GL renderer's through the GL), without a surface,
// whose clearing costs as much as the copy.
Texture hostTexture(SDL_Renderer* r, const std::string& file, int width, int naturalWidth,
                    int naturalHeight) {
    const int h = hostHeight(width, naturalWidth, naturalHeight);
    Texture t(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, h));
    if (!t) return t;
    bool uploaded = false;
    if (SDL_GL_BindTexture(t.get(), nullptr, nullptr) == 0) {
        uploaded = hostUploadPicture(file, width, h);
        SDL_GL_UnbindTexture(t.get());
    }
    if (!uploaded) {  // a renderer of another kind: through the game's memory
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[std::size_t(width) * h * 4]);
        hostDrawPicture(file, width, h, pixels.get());
        SDL_UpdateTexture(t.get(), nullptr, pixels.get(), width * 4);
    }
    return styled(std::move(t));
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), rasters_(kKeptFrames, budgetFor(480 * 800)) {
    Surface white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(white.get(), nullptr, 0xffffffff);
    solid_ = toTexture(renderer_, std::move(white));
}

PictureCache::Picture* PictureCache::picture(const Sprite& sprite) {
    if (auto it = files_.find(sprite.file); it != files_.end()) return &it->second;
    if (failed_.count(sprite.file)) return nullptr;
    Picture p;
    std::ifstream in(sprite.file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    p.bytes = ss.str();
    p.svg = endsWith(sprite.file, ".svg");
    // An SVG says its size; decoding it only to learn that cost a rasterisation per picture.
    Vec2 size;
    if (in && p.svg && svgSize(p.bytes, size)) {
        p.width = static_cast<int>(size.x);
        p.height = static_cast<int>(size.y);
        return &files_.emplace(sprite.file, std::move(p)).first->second;
    }
    Surface natural = load(p.bytes, false, 0);
    if (!in || !natural) {
        log_.error("cannot read picture " + sprite.file + ": " + IMG_GetError());
        failed_[sprite.file] = true;
        return nullptr;
    }
    p.width = natural->w;
    p.height = natural->h;
    if (!p.svg) rasters_.put({sprite.file, 0}, toTexture(renderer_, std::move(natural)));
    return &files_.emplace(sprite.file, std::move(p)).first->second;
}

SDL_Texture* PictureCache::rasterised(Picture& p, const std::string& file, int width) {
    std::pair<std::string, int> key{file, p.svg ? width : 0};
    if (SDL_Texture* t = rasters_.find(key)) return t;
    if (strips_ && strips_->key == key) {  // begun ahead: only the rest is left to make
        while (!nextStrip()) {
        }
        return keepStrips();
    }
    // Asked before the ration, so that every picture a frame needs is read at once.
    if (p.svg && p.host == HostPicture::Decoding) p.host = hostPicture(file, p.bytes);
    if ((p.svg && p.host == HostPicture::Decoding) ||
        (rationMs_ >= 0 && rationSpent_ > 0 && rationSpent_ >= rationMs_)) {
        rationMissed_ = true;
        return nullptr;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    Texture t;
    if (p.svg && p.host == HostPicture::Ready)
        t = hostTexture(renderer_, file, width, p.width, p.height);
    else if (Surface s = raster(p, width))
        t = toTexture(renderer_, std::move(s));
    rationSpent_ += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
    if (!t) {
        log_.error("cannot rasterise picture " + file + ": " + IMG_GetError());
        return nullptr;
    }
    return rasters_.put(key, std::move(t));
}

Surface PictureCache::raster(const Picture& p, int width) {
    if (!store_ || !p.svg) return load(p.bytes, p.svg, width);
    if (Surface s = store_->find(p.bytes, width)) return s;
    Surface s = inRendererLayout(renderer_, load(p.bytes, true, width));
    if (s) store_->keep(p.bytes, width, *s);
    return s;
}

void PictureCache::beginRationed(double ms) {
    rationMs_ = ms;
    rationSpent_ = 0;
    rationMissed_ = false;
}

bool PictureCache::endRationed() {
    rationMs_ = -1;
    return !rationMissed_;
}

int PictureCache::rasterWidth(Picture& p, float width) const {
    const int step = sizeStep(width);
    if (!p.svg || p.width <= 0 || p.height <= 0) return step;
    const double area = static_cast<double>(step) * step * p.height / p.width;
    const double most = static_cast<double>(kMaxScreens * screenArea_);
    if (area > most) return std::max(1, static_cast<int>(std::sqrt(most * p.width / p.height)));
    if (area <= kExactArea) return step;
    const int exact = std::max(1, static_cast<int>(std::lround(width)));
    if (p.exactWidth == 0) p.exactWidth = exact;
    return exact == p.exactWidth ? exact : step;
}

void PictureCache::shareClasses(bool on) {
    shareClasses_ = on;
    rasters_.setMaxAge(on && !store_ ? TextureCache<std::pair<std::string, int>>::kForever
                                     : kKeptFrames);
}

// A small SVG's raster at a size class, or one of up to twice its width; a second class of
// the picture is rasterised at twice its width.
SDL_Texture* PictureCache::shared(Picture& p, const std::string& file, int width) {
    const long long area = static_cast<long long>(width) * width * p.height / std::max(1, p.width);
    if (!shareClasses_ || !p.svg || area > kExactArea) return rasterised(p, file, width);
    const int widest = sizeStep(static_cast<float>(width) * 2);
    if (SDL_Texture* t = rasters_.findIn({file, width}, {file, widest + 1})) return t;
    const bool another = rasters_.anyIn({file, 0}, {file + '\0', 0});
    return rasterised(p, file, another ? widest : width);
}

SDL_Texture* PictureCache::get(const Sprite& sprite, float width, SDL_Rect& src) {
    SDL_Texture* t = nullptr;
    if (sprite.texture) {
        t = runtime(sprite.texture);
    } else if (Picture* p = picture(sprite)) {
        t = shared(*p, sprite.file, rasterWidth(*p, width));
    }
    if (!t) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    src = {0, 0, w, h};
    if (sprite.texture && sprite.rect.w > 0 && sprite.rect.h > 0)
        src = {static_cast<int>(sprite.rect.x), static_cast<int>(sprite.rect.y),
               static_cast<int>(sprite.rect.w), static_cast<int>(sprite.rect.h)};
    return t;
}

Vec2 PictureCache::naturalSize(const Sprite& sprite) {
    if (sprite.texture) {
        if (sprite.rect.w > 0) return {sprite.rect.w, sprite.rect.h};
        int w = 0, h = 0;
        if (SDL_Texture* t = runtime(sprite.texture)) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Picture* p = picture(sprite);
    return p ? Vec2{static_cast<float>(p->width), static_cast<float>(p->height)} : Vec2{};
}

void PictureCache::readAhead(const Sprite& sprite) {
    if (sprite.texture) return;
    Picture* p = picture(sprite);
    if (p && p->svg && p->host == HostPicture::Decoding)
        p->host = hostPicture(sprite.file, p->bytes);
}

bool PictureCache::rasteriseAhead(const Sprite& sprite, float width) {
    Picture* p = sprite.texture ? nullptr : picture(sprite);
    if (!p || !p->svg) return true;
    if (p->host == HostPicture::Decoding) p->host = hostPicture(sprite.file, p->bytes);
    if (p->host == HostPicture::Decoding) return false;  // the host reads it yet
    if (p->host != HostPicture::Ready) return true;
    const std::pair<std::string, int> key{sprite.file, rasterWidth(*p, width)};
    if (rasters_.find(key)) return true;
    if ((!strips_ || strips_->key != key) && !startStrips(*p, key)) return true;
    if (!nextStrip()) return false;
    keepStrips();
    return true;
}

bool PictureCache::startStrips(const Picture& p, const std::pair<std::string, int>& key) {
    strips_ = std::make_unique<Strips>();
    strips_->key = key;
    strips_->height = hostHeight(key.second, p.width, p.height);
    strips_->texture = styled(Texture(SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, key.second, strips_->height)));
    if (!strips_->texture) strips_.reset();
    return strips_ != nullptr;
}

bool PictureCache::nextStrip() {
    Strips& s = *strips_;
    const int rows = std::min(s.height - s.done, std::max(1, kStripPixels / s.key.second));
    bool made = false;
    if (SDL_GL_BindTexture(s.texture.get(), nullptr, nullptr) == 0) {
        made = hostUploadPictureRows(s.key.first, s.key.second, s.height, s.done, rows);
        SDL_GL_UnbindTexture(s.texture.get());
    }
    if (!made) {  // a renderer of another kind: the whole picture at once, through memory
        std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[std::size_t(s.key.second) * s.height * 4]);
        hostDrawPicture(s.key.first, s.key.second, s.height, pixels.get());
        SDL_UpdateTexture(s.texture.get(), nullptr, pixels.get(), s.key.second * 4);
        s.done = s.height;
    }
    s.done += made ? rows : 0;
    return s.done >= s.height;
}

SDL_Texture* PictureCache::keepStrips() {
    std::unique_ptr<Strips> s = std::move(strips_);
    return rasters_.put(s->key, std::move(s->texture));
}

void PictureCache::dropAllBut(const std::set<std::string>& used) {
    if (strips_ && !used.count(strips_->key.first)) strips_.reset();
    rasters_.eraseIf([&](const std::pair<std::string, int>& key) {
        if (used.count(key.first)) return false;
        // A GPU's small rasters are cheap to keep and dear to make again in the middle of a
        // level (its explosions); the budget still bounds them.
        auto it = files_.find(key.first);
        return !shareClasses_ || it == files_.end() || !it->second.svg ||
               static_cast<long long>(key.second) * key.second * it->second.height >
                   kKeptArea * std::max(1, it->second.width);
    });
    for (auto& [file, p] : files_)
        if (!used.count(file)) p.exactWidth = 0;
}

void PictureCache::setScreen(int width, int height) {
    const long long area = std::max(1LL, static_cast<long long>(width) * height);
    if (area == screenArea_) return;
    screenArea_ = area;
    rasters_.clear();
    strips_.reset();
    for (auto& [file, p] : files_) p.exactWidth = 0;
    rasters_.setBudget(budgetFor(area));
}

void PictureCache::onDrop(std::function<void(SDL_Texture*)> f) {
    onDrop_ = f;
    rasters_.onDrop(std::move(f));
}

int PictureCache::addRuntime(Texture texture) {
    int id = nextRuntime_++;
    runtime_[id] = std::move(texture);
    // A capture replaces the one before; keep a few for pictures still showing them.
    while (runtime_.size() > kKeptRuntime) {
        if (onDrop_) onDrop_(runtime_.begin()->second.get());
        runtime_.erase(runtime_.begin());
    }
    return id;
}

SDL_Texture* PictureCache::runtime(int id) const {
    auto it = runtime_.find(id);
    return it == runtime_.end() ? nullptr : it->second.get();
}

size_t PictureCache::textureCount() const {
    return runtime_.size() + rasters_.size();
}

size_t PictureCache::textureBytes() const {
    size_t bytes = rasters_.bytes() + (strips_ ? bytesOf(strips_->texture.get()) : 0);
    for (auto& [id, t] : runtime_) bytes += bytesOf(t.get());
    return bytes;
}

}  // namespace engine::sdl
