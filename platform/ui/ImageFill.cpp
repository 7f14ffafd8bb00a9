#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// The point of the unit square's edge in screen direction `degrees` (0 up, clockwise).
Vec2 edgePoint(float degrees) {
    float r = degrees * kPi / 180, dx = std::sin(r), dy = -std::cos(r);
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f + dy * k};
}
}  // namespace

Rect linearFillArea(FillMethod method, int origin, float amount) {
    float a = std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::Vertical)
        return origin == 1 ? Rect{0, 0, 1, a} : Rect{0, 1 - a, 1, a};  // 1: from the top
    return origin == 1 ? Rect{1 - a, 0, a, 1} : Rect{0, 0, a, 1};      // 1: from the right
}

std::vector<Vec2> radialFillFan(int origin, float amount, bool clockwise) {
    float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0) return {};
    static const float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = (clockwise ? 1 : -1) * 360 * a;
    std::vector<Vec2> fan{{0.5f, 0.5f}, edgePoint(start)};
    // Corners of the square at 45 + k*90 degrees that the sweep passes.
    float dir = clockwise ? 1.0f : -1.0f;
    float first = clockwise ? std::floor((start - 45) / 90) * 90 + 135
                            : std::ceil((start - 45) / 90) * 90 - 45;
    for (float c = first; (c - start) * dir < std::fabs(sweep); c += 90 * dir)
        fan.push_back(edgePoint(c));
    fan.push_back(edgePoint(start + sweep));
    return fan;
}

}  // namespace engine
