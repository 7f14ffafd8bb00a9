#include "platform/components/AnimatorLoader.h"

#include "platform/components/Animator.h"

namespace engine {

namespace {

AnimKey readKey(const Fields& k, float after, const Fields& parent) {
    AnimKey key;
    key.time = k.Float("t");
    if (key.time < after) parent.fail("states", "keys must be in time order");
    key.pose.scale = k.vec2("scale", key.pose.scale);
    key.pose.offset = k.vec2("offset", key.pose.offset);
    key.pose.opacity = k.Float("opacity", 1);
    return key;
}

AnimState readState(const Fields& s, const Fields& parent) {
    AnimState state;
    state.name = s.String("name");
    state.loop = s.Bool("loop", false);
    for (const Fields& k : s.list("keys"))
        state.keys.push_back(readKey(k, state.keys.empty() ? 0 : state.keys.back().time, parent));
    if (state.keys.empty()) parent.fail("states", "state \"" + state.name + "\" has no keys");
    return state;
}

}  // namespace

void loadAnimator(GameObject& o, const Fields& f) {
    auto& a = o.AddComponent<Animator>();
    for (const Fields& s : f.list("states")) a.states.push_back(readState(s, f));
    if (f.has("play")) {
        std::string first = f.String("play");
        bool known = false;
        for (auto& s : a.states) known = known || s.name == first;
        if (!known) f.fail("play", "no state named \"" + first + "\"");
        a.Play(first);
    }
}

}  // namespace engine
