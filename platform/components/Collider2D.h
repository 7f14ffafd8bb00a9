#pragma once
#include "platform/core/GameObject.h"

namespace engine {

// A 2D collider on its object's world transform (what game code sees; animation is not applied).
class Collider2D : public Component {
  public:
    Vec2 offset;  // centre in the object's local units
    bool enabled = true;

    // World-space axis-aligned bounds, scaled by the object's lossy scale and turned with it.
    virtual Rect bounds() const = 0;
    // The world point lies inside the shape.
    virtual bool OverlapPoint(Vec2 world) const = 0;

  protected:
    Vec2 worldCentre() const;
    Vec2 toLocal(Vec2 world) const;  // into the object's unscaled, unturned frame at the centre
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    Rect bounds() const override;
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    Rect bounds() const override;  // the radius scales by the larger axis of the lossy scale
    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace engine
