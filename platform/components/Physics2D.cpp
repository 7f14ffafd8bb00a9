/*
 * Finds the collider a world point hits by scanning the current engine's objects and keeping the
 * best sorting order so far.
 */
#include "platform/components/Physics2D.h"

#include <climits>

#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
int orderOf(const GameObject& o) {
    auto* r = o.GetComponentInChildren<SpriteRenderer>();
    // INT_MIN ranks a collider without a sprite renderer below one whose sprite has a higher
    // order, even a negative one.
    return r ? r->sortingOrder : INT_MIN;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    Collider2D* best = nullptr;
    int bestOrder = INT_MIN;
    for (GameObject* o : Engine::current().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (Collider2D* c : o->GetComponents<Collider2D>()) {
            if (!c->enabled || !c->OverlapPoint(world)) continue;
            int order = orderOf(*o);
            // Objects come in creation order, so a later one wins a tie.
            if (!best || order >= bestOrder) {
                // Colliders of one object share its order, so the last of them that contains the
                // point is kept.
                best = c;
                bestOrder = order;
            }
        }
    }
    return best;
}

}  // namespace engine
