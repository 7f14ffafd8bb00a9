#include "platform/render/Cover.h"

#include <algorithm>

namespace engine {

float coverScale(Vec2 c, Vec2 size, const Rect& a) {
    if (size.x <= 0 || size.y <= 0) return 0;
    // Each half must reach the farther edge of the area on its axis.
    float halfW = std::max(c.x - a.x, a.x + a.w - c.x),
          halfH = std::max(c.y - a.y, a.y + a.h - c.y);
    return std::max(2 * halfW / size.x, 2 * halfH / size.y);
}

Rect scaledAbout(Vec2 c, Vec2 size, float k) {
    float w = size.x * k, h = size.y * k;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace engine
