#pragma once
#include "platform/core/Math.h"

namespace engine {

// Input of the current frame, fed by the backend before the frame runs.
class InputState {
  public:
    void beginFrame() {
        pressed_ = false;
        released_ = false;
        back_ = false;
        pressOnUi_ = false;
    }
    void press(Vec2 screen) {
        pressed_ = true;
        held_ = true;
        position_ = screen;
    }
    void move(Vec2 screen) { position_ = screen; }
    void release(Vec2 screen) {
        released_ = true;
        held_ = false;
        position_ = screen;
    }
    void backKey() { back_ = true; }
    // Something on top acted on this frame's back press: nothing beneath sees it.
    void takeBack() { back_ = false; }
    // The UI took this frame's press (it landed on a button), so the world under it must not.
    void markPressTakenByUi() { pressOnUi_ = true; }

    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    bool held() const { return held_; }
    bool backThisFrame() const { return back_; }
    bool pressTakenByUi() const { return pressOnUi_; }
    Vec2 position() const { return position_; }  // screen pixels, origin top left

    // What a frame's steps read of the input, whole: a recorder keeps it, a replay sets it back.
    struct Snapshot {
        bool pressed = false, released = false, held = false, back = false;
        Vec2 position;
    };
    Snapshot snapshot() const { return {pressed_, released_, held_, back_, position_}; }
    void restore(const Snapshot& s) {
        pressed_ = s.pressed;
        released_ = s.released;
        held_ = s.held;
        back_ = s.back;
        position_ = s.position;
    }

  private:
    bool pressed_ = false, released_ = false, held_ = false, back_ = false, pressOnUi_ = false;
    Vec2 position_;
};

}  // namespace engine
