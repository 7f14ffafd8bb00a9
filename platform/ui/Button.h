#pragma once
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

// Listeners of a click, called in the order they were added.
class ButtonClickedEvent {
  public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke();
    size_t listenerCount() const { return listeners_.size(); }

  private:
    std::vector<std::function<void()>> listeners_;
};

// Makes its UI element clickable. A click is a press and a release over the same button
// (a drag that scrolls a scroll view cancels it). While held it shrinks a little and darkens;
// a button that is not interactable does not act, looks greyed, and tells `onRefusedClick` of a
// click, so that what it stands for can say why (a locked level card shakes).
class Button : public Component {
  public:
    bool interactable = true;
    ButtonClickedEvent onClick;
    ButtonClickedEvent onRefusedClick;
    float pressedScale = 0.94f;
    Color pressedTint{0.85f, 0.85f, 0.85f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.8f};
    // A press that begins before this (the engine's unscaled time) is nobody's: neither the
    // button's nor what lies under it. For a button that appears under a player still tapping.
    double refusePressesUntil = 0;

    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }  // by the UI event handling

  private:
    bool pressed_ = false;
};

}  // namespace engine
