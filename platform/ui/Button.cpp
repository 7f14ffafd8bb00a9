#include "platform/ui/Button.h"

namespace engine {

void ButtonClickedEvent::Invoke() {
    // A listener may destroy the button or add listeners: call a copy.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
}

}  // namespace engine
