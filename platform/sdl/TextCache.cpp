#include "platform/sdl/TextCache.h"

#include "platform/Log.h"

namespace engine::sdl {

namespace {
constexpr size_t kKeepAtLeast = 64;  // texts kept however old
constexpr long long kMaxAge = 30;    // drawn frames an unused text survives beyond that

int ttfAlign(HAlign a) {
    if (a == HAlign::Center) return TTF_WRAPPED_ALIGN_CENTER;
    if (a == HAlign::Right) return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_LEFT;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Log& log, std::string fontFile)
    : renderer_(renderer), log_(log), fontFile_(std::move(fontFile)) {}

TTF_Font* TextCache::font(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    Font f(TTF_OpenFont(fontFile_.c_str(), size));
    if (!f) {
        log_.error("cannot open font " + fontFile_ + ": " + TTF_GetError());
        fontFile_.clear();
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    TTF_SetFontOutline(f.get(), outline);
    return (fonts_[key] = std::move(f)).get();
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
    Surface s(TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                             static_cast<Uint32>(key.wrapWidth)));
    if (!s) return nullptr;
    Texture t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return (texts_[key] = Entry{std::move(t), frame_}).texture.get();
}

void TextCache::endFrame() {
    ++frame_;
    if (texts_.size() <= kKeepAtLeast) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kMaxAge)
            it = texts_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::sdl
