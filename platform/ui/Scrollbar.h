#pragma once
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class RectTransform;

// A vertical scroll bar: value 0 at the bottom, 1 at the top (as for a scroll view, 1 shows the
// top of the content). Its handle, when set, is laid out along the bar by value and size.
class Scrollbar : public Component {
  public:
    float size = 0.2f;  // the handle's share of the bar, 0..1
    Ref<RectTransform> handle;

    float value() const { return value_; }
    // Clamps to 0..1, moves the handle and tells the listeners when the value changed.
    void setValue(float value);
    void SetValueWithoutNotify(float value);
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

  private:
    void placeHandle();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
