/*
 * Keeps the value within 0..1 and expresses it as the handle's anchors.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    placeHandle();
}

void Scrollbar::setValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping: setting 1.5 on a bar already at 1 calls no listener.
    if (value_ == before) return;
    auto listeners = listeners_;
    for (auto& l : listeners) l(value_);
}

void Scrollbar::placeHandle() {
    RectTransform* h = handle.get();
    if (!h) return;
    float s = std::clamp(size, 0.0f, 1.0f);
    // Size 0.2 and value 0.5 place the handle from 0.4 to 0.6.
    float low = value_ * (1 - s);
    h->anchorMin = {0, low};
    h->anchorMax = {1, low + s};
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
}

}  // namespace engine
