/*
 * Turns the pointer's state into presses, drags and clicks, remembering the button and scroll view
 * found at the press until the release. A drag past the threshold forgets the button, so a press
 * ends as a drag or a click but not both.
 */
#include "platform/ui/UiEvents.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiHit.h"

namespace engine {

void UiEvents::process(Engine& engine) {
    const InputState& in = engine.input();
    Vec2 canvas = engine.viewport().toCanvas(in.position());
    if (in.pressedThisFrame()) press(engine, canvas);
    // The release frame moves too, so a quick flick that passes the threshold only then still
    // cancels the click.
    if (in.held() || in.releasedThisFrame()) move(canvas);
    if (in.releasedThisFrame()) release(engine, canvas);
}

void UiEvents::press(Engine& engine, Vec2 canvas) {
    if (Button* b = pressed_.get()) b->setPressed(false);
    UiHit hit = hitTestUi(engine, canvas);
    // Marked before the refusal check, so a refused press is still kept from what lies below.
    if (hit.button) engine.input().markPressTakenByUi();
    if (hit.button && engine.unscaledTime() < hit.button->refusePressesUntil) hit.button = nullptr;
    pressed_ = Ref<Button>(hit.button);
    scroll_ = Ref<ScrollRect>(hit.scroll);
    start_ = canvas;
    dragging_ = false;
    // A button that is not interactable stays in pressed_ without the look; release needs it for
    // onRefusedClick.
    if (Button* b = pressed_.get(); b && b->interactable) b->setPressed(true);
}

void UiEvents::move(Vec2 canvas) {
    ScrollRect* s = scroll_.get();
    if (!s) return;
    Vec2 d = canvas - start_;
    if (!dragging_ && d.x * d.x + d.y * d.y > kDragThreshold * kDragThreshold) {
        dragging_ = true;
        // Begins at the press point, so the first dragTo also covers the distance spent reaching
        // the threshold.
        s->beginDrag(start_);
        if (Button* b = pressed_.get()) b->setPressed(false);
        pressed_ = nullptr;
    }
    if (dragging_) s->dragTo(canvas);
}

void UiEvents::release(Engine& engine, Vec2 canvas) {
    if (ScrollRect* s = scroll_.get(); s && dragging_) s->endDrag();
    scroll_ = nullptr;
    dragging_ = false;
    Button* b = pressed_.get();
    // The press is forgotten before the listeners run.
    pressed_ = nullptr;
    if (!b) return;
    b->setPressed(false);
    if (hitTestUi(engine, canvas).button != b) return;
    if (b->interactable)
        b->onClick.Invoke();
    else
        b->onRefusedClick.Invoke();
}

void installUiEvents(Engine& engine) {
    auto events = std::make_shared<UiEvents>();
    Engine* e = &engine;  // the hook belongs to this engine and lives no longer than it
    engine.inputHook = [events, e] { events->process(*e); };
}

}  // namespace engine
