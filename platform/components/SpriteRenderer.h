#pragma once
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"

namespace engine {

// Draws a picture in the world at its object's transform (and its animation, if any).
class SpriteRenderer : public Component {
  public:
    SpriteRef sprite;      // null draws a plain rectangle of `color`
    Color color;           // multiplies the picture; `a` is the opacity
    int sortingOrder = 0;  // higher draws on top; equal orders draw in creation order
    Vec2 size{1, 1};       // world units the picture covers at scale 1
    bool flipX = false;
    bool enabled = true;
    // A backdrop: grown (never shrunk) about its centre, keeping its shape, until it covers the
    // whole screen, whatever the screen's shape.
    bool coverScreen = false;
    // Only the part inside this world rectangle (x, y its lower left corner) shows; w < 0: all.
    Rect clip{0, 0, -1, -1};

    // The picture's name, empty without one: a tile's kind.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
};

}  // namespace engine
