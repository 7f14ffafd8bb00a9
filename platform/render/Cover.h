#pragma once
#include "platform/core/Math.h"

namespace engine {

// How much a rectangle of `size` centred on `centre` must be scaled about that centre, keeping
// its shape, to just cover `area` (above 1: grow; below: shrink). 0 for an empty size.
float coverScale(Vec2 centre, Vec2 size, const Rect& area);

// The rectangle of `size` centred on `centre`, scaled by `k` about it.
Rect scaledAbout(Vec2 centre, Vec2 size, float k);

}  // namespace engine
