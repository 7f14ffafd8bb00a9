#pragma once
#include "platform/core/GameObject.h"

namespace engine {

// An orthographic 2D camera centred on its object's position. It maps the world into the
// canvas: its view is the 480x800 reference, centred on the screen, and the rest of the screen
// shows more of the world around it. The background fills the whole screen.
class Camera : public Component {
  public:
    float orthographicSize = 2.5f;  // half the visible height in world units
    Color background{0, 0, 0, 1};

    // The first camera of an active object, in creation order; null without one.
    static Camera* main();

    float pixelsPerUnit() const;                 // canvas pixels per world unit
    Vec2 WorldToCanvasPoint(Vec3 world) const;   // canvas pixels, origin top left
    Vec3 CanvasToWorldPoint(Vec2 canvas) const;  // z = 0
    Vec2 WorldToScreenPoint(Vec3 world) const;   // screen pixels, origin top left
    Vec3 ScreenToWorldPoint(Vec2 screen) const;  // z = 0
};

}  // namespace engine
