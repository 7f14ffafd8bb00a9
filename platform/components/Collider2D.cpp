/*
 * Answers where a collider lies and whether a point hits it, from its object's current position,
 * rotation and scale. Both shapes start from worldCentre; the box then turns the point back
 * through toLocal, while the circle reuses its own bounds. No result is kept between calls.
 */
#include "platform/components/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
Vec2 turn(Vec2 v, float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 Collider2D::worldCentre() const {
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    // The offset is scaled before it is turned, because the scale acts along the object's own
    // axes.
    return o.position().xy() + turn({offset.x * s.x, offset.y * s.y}, o.rotation());
}

Vec2 Collider2D::toLocal(Vec2 world) const {
    return turn(world - worldCentre(), -gameObject().rotation());
}

Rect BoxCollider2D::bounds() const {
    Vec3 s = gameObject().lossyScale();
    float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    float r = gameObject().rotation() * kDegToRad;
    // Each side adds its projection on the axis: a 2 by 1 box turned 90 degrees gives bw 1 and bh
    // 2.
    float bw = std::fabs(w * std::cos(r)) + std::fabs(h * std::sin(r));
    float bh = std::fabs(w * std::sin(r)) + std::fabs(h * std::cos(r));
    Vec2 c = worldCentre();
    return {c.x - bw / 2, c.y - bh / 2, bw, bh};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = gameObject().lossyScale();
    Vec2 p = toLocal(world);
    // toLocal leaves the scale in, so the size is scaled here; fabs lets a mirrored object
    // (negative scale) still be hit.
    return std::fabs(p.x) <= std::fabs(size.x * s.x) / 2 &&
           std::fabs(p.y) <= std::fabs(size.y * s.y) / 2;
}

Rect CircleCollider2D::bounds() const {
    Vec3 s = gameObject().lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    Vec2 c = worldCentre();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Rect b = bounds();
    Vec2 d = world - b.center();
    float r = b.w / 2;
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace engine
