#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// How a text is set in its box: the font size and the lines. Lines break at "\n" and, when
// wrapping, between words; never inside a word or a number.
struct TextFit {
    int size = 0;  // pixels
    std::vector<std::string> lines;
    bool fits = false;  // every line within the box's width, all lines within its height
    std::string joined() const;
};

// The width of one line of text and the height of a line, at a font size in pixels.
using MeasureLine = std::function<Vec2(const std::string& line, int size)>;

// Sets `text` at `size` pixels.
TextFit setText(const std::string& text, int size, bool wrap, Vec2 box, const MeasureLine& measure);

// The largest whole size from `maxSize` down to `minSize` whose setting fits the box; the
// setting at `minSize` when none fits.
TextFit bestFit(const std::string& text, int minSize, int maxSize, bool wrap, Vec2 box,
                const MeasureLine& measure);

}  // namespace engine
