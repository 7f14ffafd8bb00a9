/*
 * Walks the current engine's objects and has each scroll view clamp its content and update its
 * bar.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

void Canvas::ForceUpdateCanvases() {
    for (GameObject* o : Engine::current().objects())
        for (ScrollRect* s : o->GetComponents<ScrollRect>()) s->refresh();
}

}  // namespace engine
