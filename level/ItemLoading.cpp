#include "level/ItemLoading.h"

#include "level/Bong.h"
#include "platform/Api.h"
#include "platform/components/SpriteRenderer.h"

void ItemLoading::Start() {
    target = gameObject().position() - engine::Vec3{0, 0.2f, 0};
    timer = 0.1f;
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) sprite = r->sprite;
}

void ItemLoading::Update() {
    // Five degrees a frame, not a second: one turn takes 72 frames.
    gameObject().RotateAround(target, -1, 5);
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        return;
    }
    timer = 0.1f;
    spawnTrailCopy();
}

void ItemLoading::spawnTrailCopy() {
    engine::GameObject& copy = engine::NewObject(gameObject().name + " trail");
    copy.setPosition(gameObject().position());
    auto& r = copy.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    if (auto* own = gameObject().GetComponent<engine::SpriteRenderer>()) {
        r.sortingOrder = own->sortingOrder - 1;  // behind the item
        r.size = own->size;                      // drawn as large as the item's own picture
    }
    copy.AddComponent<Bong>();
    copy.localScale = gameObject().localScale;
}
