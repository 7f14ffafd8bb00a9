/*
 * Scrolls by changing the content's anchoredPosition.y; how far it has scrolled is measured from
 * the laid-out rectangles each time and not stored. Drags, gliding and refresh work out a target
 * offset, hold it within 0..range, move by the difference and then update the bar. The speed
 * gathered by dragTo is what Update glides on after endDrag.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/Api.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiWalk.h"

namespace engine {

namespace {
constexpr float kStopSpeed = 1.0f;  // layout pixels per second
}

ScrollRect::Extent ScrollRect::extent() const {
    Extent e;
    RectTransform* c = content.get();
    if (!c) return e;
    Rect view = uiFrameOf(gameObject()).layout;
    Rect body = uiFrameOf(c->gameObject()).layout;
    e.offset = view.y - body.y;
    e.viewHeight = view.h;
    e.contentHeight = body.h;
    e.range = std::max(0.0f, body.h - view.h);
    return e;
}

float ScrollRect::scrollRange() const {
    return extent().range;
}

float ScrollRect::verticalNormalizedPosition() const {
    Extent e = extent();
    // Content no taller than the viewport counts as showing its top, and the division below is
    // avoided.
    if (e.range <= 0) return 1;
    // With a range of 400, an offset of 100 gives 0.75.
    return std::clamp(1 - e.offset / e.range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    Extent e = extent();
    float target = (1 - std::clamp(value, 0.0f, 1.0f)) * e.range;
    moveContent(target - e.offset);
    velocity_ = 0;
    syncScrollbar();
}

void ScrollRect::moveContent(float by) {
    if (RectTransform* c = content.get()) c->anchoredPosition.y += by;
}

float ScrollRect::pixelScale() const {
    RectTransform* c = content.get();
    GameObject* p = c ? c->gameObject().parent() : nullptr;
    float s = p ? std::fabs(uiFrameOf(*p).space.d) : 1.0f;
    // dragTo divides by this, so a scale of zero becomes 1.
    return s > 0 ? s : 1.0f;
}

void ScrollRect::beginDrag(Vec2 canvas) {
    dragging_ = true;
    velocity_ = 0;
    last_ = canvas;
}

void ScrollRect::dragTo(Vec2 canvas) {
    if (!dragging_) return;
    float by = (last_.y - canvas.y) / pixelScale();  // finger up moves the content up
    last_ = canvas;
    Extent e = extent();
    float target = std::clamp(e.offset + by, 0.0f, e.range);
    moveContent(target - e.offset);
    float dt = Time::deltaTime();
    // Closes part of the gap to this frame's speed, a fifth at dt 0.02, so that one uneven frame
    // does not decide the glide. The clamped target is used, so pushing against an end brings the
    // speed towards zero.
    if (dt > 0) velocity_ += ((target - e.offset) / dt - velocity_) * std::min(1.0f, dt * 10);
    syncScrollbar();
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollRect::refresh() {
    Extent e = extent();
    float held = std::clamp(e.offset, 0.0f, e.range);
    if (held != e.offset) moveContent(held - e.offset);
    syncScrollbar();
}

void ScrollRect::syncScrollbar() {
    Scrollbar* bar = scrollbar_.get();
    if (!bar) return;
    Extent e = extent();
    bar->size = e.contentHeight > 0 ? std::min(1.0f, e.viewHeight / e.contentHeight) : 1.0f;
    // Without notifying: the bar's listener would call setVerticalNormalizedPosition, which zeroes
    // the speed and would end a glide.
    bar->SetValueWithoutNotify(verticalNormalizedPosition());
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
    scrollbar_ = Ref<Scrollbar>(bar);
    if (!bar) return;
    Ref<ScrollRect> self = ref<ScrollRect>();
    Ref<Scrollbar> linked = scrollbar_;
    // A Scrollbar has no way to remove a listener, so a bar that was replaced still calls this
    // one.
    bar->AddListener([self, linked](float v) {
        // Only while this bar is still the linked one.
        if (self && self->scrollbar_ == linked) self->setVerticalNormalizedPosition(v);
    });
    syncScrollbar();
}

void ScrollRect::Awake() {
    refresh();
}

void ScrollRect::Update() {
    if (dragging_ || std::fabs(velocity_) < kStopSpeed) {
        if (!dragging_) velocity_ = 0;
        return;
    }
    float dt = Time::deltaTime();
    Extent e = extent();
    float target = std::clamp(e.offset + velocity_ * dt, 0.0f, e.range);
    // Reaching an end stops the glide. Otherwise the power makes slowing independent of the frame
    // rate: two half-second steps leave the same 0.135 of the speed as one full second.
    if (target == 0 || target == e.range)
        velocity_ = 0;
    else
        velocity_ *= std::pow(decelerationRate, dt);
    moveContent(target - e.offset);
    syncScrollbar();
}

}  // namespace engine
