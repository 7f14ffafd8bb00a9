/*
 * Fills engine components from content fields and ties each loader to its type name. A loader adds
 * the component first, then overwrites its values with those the content gives. A wrong value
 * throws out of the loader through Fields, with the component already added.
 */
#include "platform/components/WorldLoaders.h"

#include "platform/components/AnimatorLoader.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider2D.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/content/Fields.h"

namespace engine {

namespace {

void loadSpriteRenderer(GameObject& o, const Fields& f) {
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = f.spriteOrNull("sprite");
    // The component's own value serves as the fallback, so its default stays defined in the class
    // alone. `clip` and `enabled` are not read here, so checkAllRead reports them as unknown
    // fields.
    r.color = f.color("color", r.color);
    r.sortingOrder = f.Int("sortingOrder", 0);
    r.size = f.vec2("size", r.size);
    r.flipX = f.Bool("flipX", false);
    r.coverScreen = f.Bool("coverScreen", false);
}

void loadBox(GameObject& o, const Fields& f) {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = f.vec2("size", c.size);
    c.offset = f.vec2("offset", c.offset);
}

void loadCircle(GameObject& o, const Fields& f) {
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = f.Float("radius", c.radius);
    c.offset = f.vec2("offset", c.offset);
}

void loadCamera(GameObject& o, const Fields& f) {
    auto& c = o.AddComponent<Camera>();
    c.orthographicSize = f.Float("orthographicSize", c.orthographicSize);
    // Checked after the fallback is applied; zero and negative sizes both stop the load.
    if (c.orthographicSize <= 0) f.fail("orthographicSize", "must be above 0");
    c.background = f.color("background", c.background);
}

void loadAudioSource(GameObject& o, const Fields& f) {
    auto& a = o.AddComponent<AudioSource>();
    // Fields::clip treats an absent key as an error, so `has` is what makes the clip optional.
    if (f.has("clip")) a.setClip(f.clip("clip"));
    a.setLoop(f.Bool("loop", false));
    a.setMute(f.Bool("mute", false));
    a.setVolume(f.Float("volume", 1));
    a.playOnAwake = f.Bool("playOnAwake", true);
}

}  // namespace

void registerWorldComponents() {
    // RegisterComponent defaults to pass 1, so the 0 has to be written out for an engine
    // component.
    RegisterComponent("SpriteRenderer", loadSpriteRenderer, 0);
    RegisterComponent("Animator", loadAnimator, 0);
    RegisterComponent("BoxCollider2D", loadBox, 0);
    RegisterComponent("CircleCollider2D", loadCircle, 0);
    RegisterComponent("Camera", loadCamera, 0);
    RegisterComponent("AudioSource", loadAudioSource, 0);
}

}  // namespace engine
