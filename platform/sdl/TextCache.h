#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/render/DrawList.h"
#include "platform/render/TextFit.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/ui/Text.h"

namespace engine {
class Log;
}

namespace engine::sdl {

// How one text texture is set: white glyphs, coloured when drawn. The text's lines are
// already broken (TextFit); only "\n" breaks them here.
struct TextKey {
    std::string text;
    int size = 0;  // pixels
    bool bold = false;
    HAlign align = HAlign::Left;
    int outline = 0;  // pixels; above 0: the outline ring instead of the glyphs
    bool operator<(const TextKey& o) const {
        return std::tie(text, size, bold, align, outline) <
               std::tie(o.text, o.size, o.bold, o.align, o.outline);
    }
};

// Fonts by size and rendered texts for one renderer. Texts not drawn for a while are dropped,
// and font sizes not used for a while are closed but for the few used last (fitting a text to
// its box tries many sizes, each an open face of a few hundred kilobytes). The font file is read
// once; every size is opened from those bytes, and a new screen size closes the sizes of the
// old one.
class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, Log& log, std::string fontFile);
    // A new screen size: the texts and fonts set for another go.
    void setScreen(int width, int height);

    SDL_Texture* get(const TextKey& key);  // null for an empty text or without a font
    // The size and lines of a text item in its box (its outline kept inside the box too).
    TextFit fit(const DrawItem& item);
    void endFrame();
    size_t size() const { return texts_.size(); }
    size_t fontCount() const { return fonts_.size(); }  // sizes open now

  private:
    TTF_Font* font(int size, bool bold, int outline);
    Vec2 measure(const std::string& line, int size, bool bold);
    TextFit setInBox(const DrawItem& item);
    struct Entry {
        Texture texture;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    Log& log_;
    std::string fontFile_;
    std::string fontBytes_;  // the fonts read from these: declared first, closed last
    struct FontEntry {
        Font font;
        long long lastUsed = 0;
    };
    std::map<std::tuple<int, bool, int>, FontEntry> fonts_;
    std::map<TextKey, Entry> texts_;
    // Settings by text, style and box: a text is measured once while it stays the same.
    using FitKey = std::tuple<std::string, float, float, float, bool, bool, float, float, float>;
    struct FitEntry {
        TextFit fit;
        long long lastUsed = 0;
    };
    std::map<FitKey, FitEntry> fits_;
    long long frame_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine::sdl
