/*
 * Measures how far each shown child draws to either side of its centre, then places the children
 * from left to right around x = 0. widen gathers the extents down the tree, skipping hidden
 * branches, and layout adds them up before it moves anything.
 */
#include "level/CentreRow.h"

#include <algorithm>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace {

struct Extent {
    float left, right;  // canvas pixels from the child's centre
};

void widen(engine::GameObject& o, float centre, Extent& e) {
    if (auto* r = o.GetComponent<engine::RectTransform>()) {
        engine::Rect rect = r->rect();
        e.left = std::min(e.left, rect.x - centre);
        e.right = std::max(e.right, rect.x + rect.w - centre);
    }
    for (auto* child : o.children())
        if (child->activeSelf()) widen(*child, centre, e);
}

}  // namespace

void CentreRow::layout() {
    std::vector<std::pair<engine::RectTransform*, Extent>> shown;
    float width = 0;
    for (auto* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto& r = engine::rectTransformOf(*child);
        Extent e{0, 0};
        widen(*child, r.rect().center().x, e);
        shown.push_back({&r, e});
        width += e.right - e.left;
    }
    if (shown.empty()) return;
    width += gap * static_cast<float>(shown.size() - 1);
    float left = -width / 2;
    for (auto& [r, e] : shown) {
        // left is negative or zero, so this puts the child's drawn edge at the cursor. Two
        // children 100 wide with gap 20 start at -110 and land at -60 and 60.
        float x = left - e.left;
        if (r->anchoredPosition.x != x) r->anchoredPosition.x = x;
        left += e.right - e.left + gap;
    }
}
