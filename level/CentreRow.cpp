#include "level/CentreRow.h"

#include <vector>

#include "platform/ui/RectTransform.h"

void CentreRow::Update() {
    std::vector<engine::RectTransform*> shown;
    float width = 0;
    for (auto* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto& r = engine::rectTransformOf(*child);
        shown.push_back(&r);
        width += r.sizeDelta.x;
    }
    if (shown.empty()) return;
    width += gap * static_cast<float>(shown.size() - 1);
    float left = -width / 2;
    for (auto* r : shown) {
        float x = left + r->sizeDelta.x / 2;
        if (r->anchoredPosition.x != x) r->anchoredPosition.x = x;
        left += r->sizeDelta.x + gap;
    }
}
