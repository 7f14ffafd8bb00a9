#pragma once
#include <vector>

#include "platform/render/DrawList.h"

namespace engine {

// Appends the images and texts of every canvas, in drawing order, in screen pixels.
void addUiItems(const Engine& engine, std::vector<DrawItem>& out);

}  // namespace engine
