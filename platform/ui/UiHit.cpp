/*
 * Finds the last element in walking order that holds the point and takes presses, then climbs its
 * parents for the button and scroll view.
 */
#include "platform/ui/UiHit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWalk.h"

namespace engine {

namespace {
bool takesPresses(const GameObject& o) {
    if (auto* i = o.GetComponent<Image>(); i && i->raycastTarget) return true;
    if (auto* t = o.GetComponent<Text>(); t && t->raycastTarget) return true;
    return false;
}
}  // namespace

UiHit hitTestUi(const Engine& engine, Vec2 canvas) {
    UiHit hit;
    walkUi(engine, false, [&](const UiNode& n) {
        if (!n.rect.contains(canvas) || !takesPresses(*n.object)) return;
        // A negative clip width means no clipping.
        if (n.clip.w >= 0 && !n.clip.contains(canvas)) return;
        hit.target = n.object;  // later elements draw on top
    });
    // Keeps the nearest of each, so a press on an image inside a button finds that button.
    // Components on the canvas object itself are not considered.
    for (GameObject* o = hit.target; o && !o->GetComponent<Canvas>(); o = o->parent()) {
        if (!hit.button) hit.button = o->GetComponent<Button>();
        if (!hit.scroll) hit.scroll = o->GetComponent<ScrollRect>();
    }
    return hit;
}

}  // namespace engine
