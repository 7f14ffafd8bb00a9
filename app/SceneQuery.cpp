#include "app/SceneQuery.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scene_query {

std::optional<std::string> textOf(const engine::GameObject& o) {
    if (auto* t = o.GetComponent<engine::Text>()) return t->text;
    return std::nullopt;
}

engine::Vec2 worldToScreen(engine::Engine& e, engine::Vec3 p) {
    if (auto* cam = engine::Camera::main()) return cam->WorldToScreenPoint(p);
    return e.viewport().toScreen({p.x, p.y});
}

engine::Vec2 screenPointOf(engine::Engine& e, const engine::GameObject& o) {
    if (auto* rt = o.GetComponent<engine::RectTransform>())
        return e.viewport().toScreen(rt->rect().center());
    return worldToScreen(e, o.position());
}

}  // namespace scene_query
