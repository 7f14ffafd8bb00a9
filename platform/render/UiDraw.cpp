/*
 * Turns the nodes of the interface walk into draw items in screen pixels. For each node,
 * addUiItems works out one pixel scale, builds an item from its image and then from its text, and
 * hands each to add, which drops what would not show and maps the rectangles through the viewport.
 * A node's text is appended after its image and so follows it in the list.
 */
#include "platform/render/UiDraw.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiWalk.h"

namespace engine {

namespace {

Rect toScreen(const Viewport& vp, const Rect& r) {
    // A negative width is a marker, not a size, so it passes through unmapped.
    if (r.w < 0) return r;
    return {vp.x + r.x * vp.scale, vp.y + r.y * vp.scale, r.w * vp.scale, r.h * vp.scale};
}

DrawItem imageItem(const Image& img, const UiNode& n, float pixels) {
    DrawItem item;
    item.sprite = img.sprite;
    item.color = img.color * n.tint;
    item.fill = {img.type,       img.fillMethod,     img.fillOrigin,
                 img.fillAmount, img.fillClockwise,  img.border,
                 pixels,         img.preserveAspect, img.coverScreen && img.sprite};
    return item;
}

DrawItem textItem(const Text& t, const UiNode& n, float pixels) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = t.text;
    item.color = t.color * n.tint;
    TextStyle& s = item.style;
    s.fontSize = t.fontSize * pixels;
    s.bestFitMin = t.bestFitMin * pixels;
    s.bestFitMax = t.bestFitMax * pixels;
    s.align = t.alignment;
    s.valign = t.verticalAlignment;
    s.wrap = t.wrap;
    s.bold = t.bold;
    s.outlineWidth = t.outlineWidth * pixels;
    s.outlineColor = t.outlineColor;
    // Outline and shadow fade with the text: alpha 0.5 on a text at 0.5 gives 0.25.
    s.outlineColor.a *= item.color.a;
    // The vertical offset changes sign: (1, -1) at 2 pixels a unit becomes (2, 2).
    s.shadowOffset = {t.shadowOffset.x * pixels, -t.shadowOffset.y * pixels};
    s.shadowColor = t.shadowColor;
    s.shadowColor.a *= item.color.a;
    return item;
}

void add(DrawItem item, const UiNode& n, const Viewport& vp, std::vector<DrawItem>& out) {
    if (item.color.a <= 0 || n.rect.w <= 0 || n.rect.h <= 0) return;
    item.dst = toScreen(vp, n.rect);
    item.clip = toScreen(vp, n.clip);
    if (item.fill.coverScreen) item.clip = intersectClip(item.clip, item.dst);
    out.push_back(std::move(item));
}

}  // namespace

void addUiItems(const Engine& engine, std::vector<DrawItem>& out) {
    const Viewport& vp = engine.viewport();
    walkUi(engine, true, [&](const UiNode& n) {
        // The absolute value keeps font and outline sizes from turning negative in a mirrored
        // frame.
        float pixels = vp.scale * std::fabs(n.frame.space.d);  // screen px per layout px
        if (auto* img = n.object->GetComponent<Image>())
            add(imageItem(*img, n, pixels), n, vp, out);
        if (auto* t = n.object->GetComponent<Text>(); t && !t->text.empty())
            add(textItem(*t, n, pixels), n, vp, out);
    });
}

}  // namespace engine
