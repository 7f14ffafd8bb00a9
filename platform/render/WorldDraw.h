#pragma once
#include <vector>

#include "platform/render/DrawList.h"

namespace engine {

class Camera;

// Appends every enabled sprite renderer of an active object, seen through `camera`, sorted by
// sorting order and then creation order. Animations modify the drawn transform.
void addWorldItems(const Engine& engine, const Camera& camera, std::vector<DrawItem>& out);

}  // namespace engine
