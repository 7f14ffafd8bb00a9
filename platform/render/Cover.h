#pragma once
#include "platform/core/Math.h"

namespace engine {

// How much a rectangle of `size` centred on `centre` must be scaled about that centre, keeping
// its shape, to just cover `area` (above 1: grow; below: shrink). 0 for an empty size.
float coverScale(Vec2 centre, Vec2 size, const Rect& area);

// The width to rasterise a picture drawn over `drawn` at on `screen`: its own width, unless the
// picture would exceed kRasterScreens screens of pixels. A strip-shaped screen shows a sliver of
// a cover that its longest side makes huge; the picture is then made smaller and scaled, so
// memory follows the screen's area, not its longest side.
constexpr float kRasterScreens = 4;
float rasterWidth(const Rect& drawn, const Rect& screen);

// The rectangle of `size` centred on `centre`, scaled by `k` about it.
Rect scaledAbout(Vec2 centre, Vec2 size, float k);

}  // namespace engine
