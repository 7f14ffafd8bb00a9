#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {

// An SVG picture's own size in pixels, read from its root element's width and height (plain
// numbers or px), else its viewBox, rounded up as the rasteriser does; without decoding the
// drawing. False when the file says it some other way (other units, percentages): decode then.
bool svgSize(const std::string& text, Vec2& size);

}  // namespace engine
