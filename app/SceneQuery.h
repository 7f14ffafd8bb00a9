#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// What scripts and dumps read of scene objects.
namespace scene_query {
// The text an object shows, when it has a text element.
std::optional<std::string> textOf(const engine::GameObject& object);
// The screen point at the centre of an object: its UI rectangle, or its world position.
engine::Vec2 screenPointOf(engine::Engine& engine, const engine::GameObject& object);
// A world point through the main camera, in screen pixels.
engine::Vec2 worldToScreen(engine::Engine& engine, engine::Vec3 world);
}  // namespace scene_query
