#include "platform/ui/UiWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

namespace {

// Scale `s` about `p`, in the space the element's rectangle lives in.
Affine scaleAbout(Vec2 p, Vec2 s) {
    return {s.x, 0, 0, s.y, p.x - s.x * p.x, p.y - s.y * p.y};
}

struct Modifiers {
    Vec2 scale{1, 1};
    Vec2 offset;  // canvas pixels, y up
    Color tint;
};

Modifiers modifiersOf(const GameObject& o, bool visual) {
    Modifiers m;
    m.scale = {o.localScale.x, o.localScale.y};
    if (!visual) return m;
    if (auto* anim = o.GetComponent<Animator>()) {
        AnimPose p = anim->pose();
        m.scale = {m.scale.x * p.scale.x, m.scale.y * p.scale.y};
        m.offset = p.offset;
        m.tint.a = p.opacity;
    }
    if (auto* b = o.GetComponent<Button>()) {
        if (!b->interactable)
            m.tint = m.tint * b->disabledTint;
        else if (b->isPressed()) {
            m.tint = m.tint * b->pressedTint;
            m.scale = m.scale * b->pressedScale;
        }
    }
    return m;
}

UiFrame childFrame(const GameObject& o, const UiFrame& parent, const Modifiers& m) {
    UiFrame f;
    f.layout = parent.layout;
    if (auto* rt = o.GetComponent<RectTransform>()) f.layout = rt->layoutIn(parent.layout);
    f.layout.x += m.offset.x;
    f.layout.y -= m.offset.y;
    Vec2 pivot = f.layout.center();
    if (auto* rt = o.GetComponent<RectTransform>()) pivot = rt->pivotPoint(f.layout);
    f.space = parent.space * scaleAbout(pivot, m.scale);
    return f;
}

void walkNode(GameObject& o, const UiNode& parent, bool visual,
              const std::function<void(const UiNode&)>& visit) {
    if (!o.activeSelf()) return;
    Modifiers m = modifiersOf(o, visual);
    UiNode n;
    n.object = &o;
    n.frame = childFrame(o, parent.frame, m);
    n.rect = n.frame.canvasRect();
    n.clip = parent.clip;
    n.tint = parent.tint * m.tint;
    visit(n);
    if (auto* s = o.GetComponent<ScrollRect>(); s && s->clip)
        n.clip = intersectClip(n.clip, n.rect);
    for (GameObject* c : o.children()) walkNode(*c, n, visual, visit);
}

}  // namespace

Rect UiFrame::canvasRect() const {
    Vec2 a = space.apply({layout.x, layout.y});
    Vec2 b = space.apply({layout.x + layout.w, layout.y + layout.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect intersectClip(const Rect& a, const Rect& b) {
    if (a.w < 0) return b;
    if (b.w < 0) return a;
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiFrame uiFrameOf(const GameObject& o) {
    const GameObject* p = o.parent();
    if (o.GetComponent<Canvas>() || !p) return {Engine::current().viewport().visible, {}};
    return childFrame(o, uiFrameOf(*p), modifiersOf(o, false));
}

std::vector<Canvas*> canvasesInOrder(const Engine& engine) {
    std::vector<Canvas*> list;
    for (GameObject* o : engine.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<Canvas>();
        if (!c) continue;
        bool nested = false;
        for (GameObject* p = o->parent(); p && !nested; p = p->parent())
            nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) list.push_back(c);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

void walkUi(const Engine& engine, bool visual, const std::function<void(const UiNode&)>& visit) {
    for (Canvas* c : canvasesInOrder(engine)) {
        UiNode root;
        root.object = &c->gameObject();
        root.frame.layout = engine.viewport().visible;
        for (GameObject* child : root.object->children()) walkNode(*child, root, visual, visit);
    }
}

}  // namespace engine
