#pragma once
#include "platform/core/GameObject.h"

namespace engine {

// Layout of a UI element inside its parent's rectangle. The fields follow the common UI
// toolkit convention: anchors and pivot run from (0, 0) at the bottom left to (1, 1) at the top
// right, and anchoredPosition is in canvas pixels with y up. Rectangles it gives are canvas
// pixels with the origin at the top left and y down, like screen and script coordinates.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // size beyond the anchors' span
    Vec2 anchoredPosition;     // pivot relative to the anchors' reference point

    // This element's rectangle inside `parent` (both in the same unscaled layout space).
    Rect layoutIn(const Rect& parent) const;
    // The pivot's point in a rectangle made by layoutIn.
    Vec2 pivotPoint(const Rect& rect) const;
    // The rectangle on the canvas now, through every parent and their scales (as game code
    // set them: animations and the pressed look are not included).
    Rect rect() const;
};

// The element's RectTransform, added with defaults when it has none.
RectTransform& rectTransformOf(GameObject& object);

}  // namespace engine
