#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class Button;
class ScrollRect;

// Routes the primary pointer to the UI each frame. A press goes to the topmost element that
// takes presses; a button under it shows its pressed look, and clicks when the pointer is
// released over it. Moving more than kDragThreshold canvas pixels inside a scroll view turns
// the press into a drag of that view and cancels the click. A button that is not interactable
// takes the press and does nothing, so what lies below it is not pressed either.
class UiEvents {
  public:
    static constexpr float kDragThreshold = 8;
    void process(Engine& engine);

  private:
    void press(Engine& engine, Vec2 canvas);
    void release(Engine& engine, Vec2 canvas);
    void move(Vec2 canvas);

    Ref<Button> pressed_;
    Ref<ScrollRect> scroll_;
    Vec2 start_;
    bool dragging_ = false;
};

// Installs UI event handling as the engine's input hook (after the starts, before the updates).
void installUiEvents(Engine& engine);

}  // namespace engine
