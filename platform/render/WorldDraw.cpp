/*
 * Turns sprite renderers into draw items as a camera sees them. addWorldItems gathers the enabled
 * renderers of active objects, sorts them, and for each one composes the object's animated
 * transform up through its parents before itemFor maps it to the screen. Transforms are worked out
 * afresh on each call, so nothing has to be kept in step between frames.
 */
#include "platform/render/WorldDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Animator.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/Affine.h"
#include "platform/render/Cover.h"

namespace engine {

namespace {

struct Drawn {
    Affine world;
    float opacity = 1;
};

// The object's world map as drawn: its transform with its animation's pose applied.
Drawn drawnTransform(const GameObject& o) {
    Drawn parent;
    if (const GameObject* p = o.parent()) parent = drawnTransform(*p);
    AnimPose pose;
    if (auto* a = o.GetComponent<Animator>()) pose = a->pose();
    // The pose joins the local values before the parent's map applies, so children move, scale and
    // fade with an animated parent.
    Vec2 t{o.localPosition.x + pose.offset.x, o.localPosition.y + pose.offset.y};
    Vec2 s{o.localScale.x * pose.scale.x, o.localScale.y * pose.scale.y};
    return {parent.world * Affine::trs(t, o.localRotation, s), parent.opacity * pose.opacity};
}

Rect worldRectOnScreen(const Rect& world, const Camera& camera, const Viewport& vp) {
    // The corners may swap order on the way to the screen, hence the minimum and absolute
    // difference below.
    Vec2 a = vp.toScreen(camera.WorldToCanvasPoint({world.x, world.y, 0}));
    Vec2 b = vp.toScreen(camera.WorldToCanvasPoint({world.x + world.w, world.y + world.h, 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

DrawItem itemFor(const SpriteRenderer& r, const Drawn& d, const Camera& camera, const Viewport& vp,
                 const Rect& screen) {
    Vec2 pivot = r.sprite ? r.sprite->pivot : Vec2{0.5f, 0.5f};
    // The item is placed by its centre, so the pivot's offset is undone first: pivot (0, 0) and
    // size (2, 1) put the centre at (1, 0.5) in local units.
    Vec2 centre = d.world.apply({(0.5f - pivot.x) * r.size.x, (0.5f - pivot.y) * r.size.y});
    Vec2 at = vp.toScreen(camera.WorldToCanvasPoint({centre.x, centre.y, 0}));
    float ppu = camera.pixelsPerUnit() * vp.scale;
    Vec2 size{r.size.x * d.world.scaleX() * ppu, r.size.y * d.world.scaleY() * ppu};
    // Covering may enlarge the sprite but never shrinks it.
    float k = r.coverScreen ? std::max(1.0f, coverScale(at, size, screen)) : 1.0f;
    DrawItem item;
    item.sprite = r.sprite;
    item.dst = scaledAbout(at, size, k);
    // A mirrored map is a left-right flip, then the turn of its flipped first axis.
    bool mirrored = d.world.determinant() < 0;
    // Without the negation, a plain left-right mirror would read as a half turn on top of the
    // flip.
    float turn = mirrored ? std::atan2(-d.world.b, -d.world.a) : std::atan2(d.world.b, d.world.a);
    item.angle = -turn * 180.0f / 3.14159265358979f;
    // The renderer's own flip and a mirrored map cancel each other out.
    item.flipX = r.flipX != mirrored;
    item.color = r.color;
    item.color.a *= d.opacity;
    if (r.clip.w >= 0) item.clip = worldRectOnScreen(r.clip, camera, vp);
    return item;
}

}  // namespace

void addWorldItems(const Engine& engine, const Camera& camera, std::vector<DrawItem>& out) {
    struct Entry {
        const SpriteRenderer* renderer;
        const GameObject* object;
    };
    const Rect screen{0, 0, static_cast<float>(engine.screenWidth()),
                      static_cast<float>(engine.screenHeight())};
    std::vector<Entry> found;
    for (GameObject* o : engine.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto* r : o->GetComponents<SpriteRenderer>())
            if (r->enabled) found.push_back({r, o});
    }
    // The sort must be stable: renderers with equal sorting order keep the order in which they
    // were gathered.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    for (const Entry& e : found) {
        DrawItem item =
            itemFor(*e.renderer, drawnTransform(*e.object), camera, engine.viewport(), screen);
        if (item.color.a > 0) out.push_back(std::move(item));
    }
}

}  // namespace engine
