#include "platform/render/Damage.h"

#include <cmath>

#include "platform/ui/ImageFill.h"
#include "platform/ui/UiWalk.h"

namespace engine {

PixelBox pixelBox(const Rect& r, int margin) {
    return {static_cast<int>(std::floor(r.x)) - margin, static_cast<int>(std::floor(r.y)) - margin,
            static_cast<int>(std::ceil(r.x + r.w)) + margin,
            static_cast<int>(std::ceil(r.y + r.h)) + margin};
}

PixelBox pictureBounds(const DrawList& list, const DrawItem& item) {
    const bool emptyFill = item.fill.type == ImageType::Filled && item.fill.amount <= 0;
    if (item.color.a <= 0 || emptyFill) return {};
    Rect r = item.dst;
    if (item.fill.type == ImageType::Filled && item.fill.method != FillMethod::Radial360) {
        const Rect a = linearFillArea(item.fill.method, item.fill.origin, item.fill.amount);
        r = {r.x + a.x * r.w, r.y + a.y * r.h, a.w * r.w, a.h * r.h};
    }
    if (item.angle != 0) {
        const double a = item.angle * 3.14159265358979323846 / 180;
        const auto c = static_cast<float>(std::fabs(std::cos(a)));
        const auto s = static_cast<float>(std::fabs(std::sin(a)));
        const float w = r.w * c + r.h * s, h = r.w * s + r.h * c;
        const Vec2 mid = r.center();
        r = {mid.x - w / 2, mid.y - h / 2, w, h};
    }
    return pixelBox(r, 1).clipped(pixelBox(intersectClip(list.canvasArea, item.clip)));
}

void Region::add(PixelBox box) {
    if (box.empty()) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (!boxes_[i].intersects(box)) continue;
            box = box.united(boxes_[i]);
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    boxes_.push_back(box);
}

long long Region::area() const {
    long long a = 0;
    for (const PixelBox& b : boxes_) a += b.area();
    return a;
}

Region damage(const DrawList& before, const std::vector<PixelBox>& beforeBounds,
              const DrawList& after, const std::vector<PixelBox>& afterBounds) {
    const PixelBox screen{0, 0, after.screenWidth, after.screenHeight};
    Region d;
    if (before.screenWidth != after.screenWidth || before.screenHeight != after.screenHeight ||
        !(before.canvasArea == after.canvasArea) || !(before.background == after.background)) {
        d.add(screen);
        return d;
    }
    const auto& a = before.items;
    const auto& b = after.items;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t endA = a.size() - tail, endB = b.size() - tail;
    const bool paired = endA - head == endB - head;
    for (std::size_t i = head; i < endA; ++i)
        if (!paired || !(a[i] == b[i])) d.add(beforeBounds[i].clipped(screen));
    for (std::size_t i = head; i < endB; ++i)
        if (!paired || !(a[i] == b[i])) d.add(afterBounds[i].clipped(screen));
    return d;
}

}  // namespace engine
