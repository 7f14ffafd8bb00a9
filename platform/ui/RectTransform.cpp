/*
 * Turns anchors, pivot and size into rectangles, changing from the fields' y up to the rectangles'
 * y down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiWalk.h"

namespace engine {

// In a 480x800 parent at (0, 0), anchors and pivot (0, 1), position (6, -6) and size 92x28 give
// {6, 6, 92, 28}.
Rect RectTransform::layoutIn(const Rect& p) const {
    float left = p.x + anchorMin.x * p.w, right = p.x + anchorMax.x * p.w;
    float bottom = p.y + (1 - anchorMin.y) * p.h, top = p.y + (1 - anchorMax.y) * p.h;
    float w = right - left + sizeDelta.x, h = bottom - top + sizeDelta.y;
    float px = left + (right - left) * pivot.x + anchoredPosition.x;
    float py = bottom + (top - bottom) * pivot.y - anchoredPosition.y;
    return {px - pivot.x * w, py - (1 - pivot.y) * h, w, h};
}

Vec2 RectTransform::pivotPoint(const Rect& r) const {
    return {r.x + pivot.x * r.w, r.y + (1 - pivot.y) * r.h};
}

Rect RectTransform::rect() const {
    return uiFrameOf(gameObject()).canvasRect();
}

RectTransform& rectTransformOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
