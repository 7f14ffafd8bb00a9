#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/debug/Log.h"

namespace engine::sdl {

namespace {
constexpr size_t kKeepAtLeast = 64;  // texts kept however old
constexpr long long kMaxAge = 30;    // drawn frames an unused text survives beyond that
// Font sizes kept however old: a count-up or a score fits its text anew at each change, to
// one of a few sizes.
constexpr size_t kFontsKept = 8;

int ttfAlign(HAlign a) {
    if (a == HAlign::Center) return TTF_WRAPPED_ALIGN_CENTER;
    if (a == HAlign::Right) return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_LEFT;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Log& log, std::string fontFile)
    : renderer_(renderer), log_(log), fontFile_(std::move(fontFile)) {
    if (fontFile_.empty()) return;
    std::ifstream in(fontFile_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fontBytes_ = bytes.str();
    if (!in || fontBytes_.empty()) {
        log_.error("cannot read font " + fontFile_);
        fontFile_.clear();
    }
}

void TextCache::setScreen(int width, int height) {
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    texts_.clear();
    fits_.clear();
    fonts_.clear();
}

TTF_Font* TextCache::font(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
    Font f(TTF_OpenFontRW(rw, 1, size));
    if (!f) {
        log_.error("cannot open font " + fontFile_ + ": " + TTF_GetError());
        fontFile_.clear();
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    TTF_SetFontOutline(f.get(), outline);
    return (fonts_[key] = FontEntry{std::move(f), frame_}).font.get();
}

SDL_Texture* TextCache::get(const TextKey& key) {
    if (key.text.empty() || fontFile_.empty() || key.size <= 0) return nullptr;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    TTF_Font* f = font(key.size, key.bold, key.outline);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, ttfAlign(key.align));
    Surface s(
        TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    if (!s) return nullptr;
    Texture t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return (texts_[key] = Entry{std::move(t), frame_}).texture.get();
}

Vec2 TextCache::measure(const std::string& line, int size, bool bold) {
    TTF_Font* f = font(size, bold, 0);
    if (!f) return {0, 0};
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

TextFit TextCache::fit(const DrawItem& item) {
    const TextStyle& s = item.style;
    FitKey key{item.text, s.fontSize,     s.bestFitMin, s.bestFitMax, s.wrap,
               s.bold,    s.outlineWidth, item.dst.w,   item.dst.h};
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.lastUsed = frame_;
        return it->second.fit;
    }
    return (fits_[key] = FitEntry{setInBox(item), frame_}).fit;
}

TextFit TextCache::setInBox(const DrawItem& item) {
    const TextStyle& s = item.style;
    float outline = 2 * std::round(s.outlineWidth);
    Vec2 box{item.dst.w - outline, item.dst.h - outline};
    auto measureLine = [&](const std::string& line, int size) {
        return measure(line, size, s.bold);
    };
    if (s.bestFitMax <= 0)
        return setText(item.text, static_cast<int>(std::lround(s.fontSize)), s.wrap, box,
                       measureLine);
    return bestFit(item.text, static_cast<int>(std::floor(s.bestFitMin)),
                   static_cast<int>(std::floor(s.bestFitMax)), s.wrap, box, measureLine);
}

namespace {
template <class Map>
void dropOld(Map& entries, long long frame) {
    if (entries.size() <= kKeepAtLeast) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > kMaxAge)
            it = entries.erase(it);
        else
            ++it;
    }
}
// The least recently used of those unused for a while go, down to `keep`.
template <class Map>
void dropLeastRecent(Map& entries, long long frame, size_t keep) {
    std::vector<typename Map::iterator> old;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (frame - it->second.lastUsed > kMaxAge) old.push_back(it);
    std::sort(old.begin(), old.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (std::size_t i = 0; i < old.size() && entries.size() > keep; ++i) entries.erase(old[i]);
}
}  // namespace

void TextCache::endFrame() {
    ++frame_;
    dropOld(texts_, frame_);
    dropOld(fits_, frame_);
    dropLeastRecent(fonts_, frame_, kFontsKept);
}

}  // namespace engine::sdl
