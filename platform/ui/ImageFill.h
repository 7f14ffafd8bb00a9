#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace engine {

// The shown part of a filled image, in the unit square of its rectangle (0..1, y down), which
// is also the shown part of its picture.

// Horizontal and vertical fills: one rectangle.
Rect linearFillArea(FillMethod method, int origin, float amount);

// Radial fill: a fan around the centre. The first point is the centre, the rest run along the
// square's edge from the origin's edge through the swept angle (amount * 360 degrees).
// Fewer than three points means nothing shows.
std::vector<Vec2> radialFillFan(int origin, float amount, bool clockwise);

}  // namespace engine
