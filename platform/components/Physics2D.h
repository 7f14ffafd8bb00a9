#pragma once
#include "platform/components/Collider2D.h"

namespace engine {

namespace Physics2D {
// The topmost enabled collider of an active object at the world point, or null. Topmost: the
// highest sorting order of the object's sprite renderer (itself or its first in children),
// then the object created last.
Collider2D* OverlapPoint(Vec2 world);
}  // namespace Physics2D

}  // namespace engine
