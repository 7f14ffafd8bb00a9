#pragma once
#include <algorithm>
#include <vector>

#include "platform/render/DrawList.h"

namespace engine {

// Whole screen pixels [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelBox& o) const {
        return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    PixelBox united(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelBox clipped(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

// The pixels covering a rectangle, grown by `margin` for filtering and rounding.
PixelBox pixelBox(const Rect& r, int margin = 0);

// What a picture item can touch: its rectangle turned by its angle, inside its clip and the
// canvas area, with a pixel of margin. Nothing for a clear or empty-filled picture.
PixelBox pictureBounds(const DrawList& list, const DrawItem& item);

// A union of boxes kept as boxes that do not overlap: a box that overlaps others takes them in.
class Region {
  public:
    void add(PixelBox box);
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    long long area() const;

  private:
    std::vector<PixelBox> boxes_;
};

// The screen area that differs between two frames, compared item by item: the items both
// lists start and end with are alike; in between, items at the same place are compared when
// both lists have the same number there, otherwise every one of them counts. The result is the
// union of the bounds (given per item, in list order) of every item changed, added or gone;
// the whole screen when the screen, the canvas area or the background changed.
Region damage(const DrawList& before, const std::vector<PixelBox>& beforeBounds,
              const DrawList& after, const std::vector<PixelBox>& afterBounds);

}  // namespace engine
