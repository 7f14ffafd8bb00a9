#include "app/SceneQuery.h"

#include "platform/Engine.h"

namespace scene_query {
std::optional<std::string> textOf(const engine::GameObject&) {
    return std::nullopt;
}
engine::Vec2 worldToScreen(engine::Engine& e, engine::Vec3 p) {
    return e.viewport().toScreen({p.x, p.y});
}
engine::Vec2 screenPointOf(engine::Engine& e, const engine::GameObject& o) {
    return worldToScreen(e, o.position());
}
}  // namespace scene_query
