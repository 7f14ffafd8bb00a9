#include "platform/components/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

namespace {
float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 mix(Vec2 a, Vec2 b, float t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}
}  // namespace

AnimPose AnimState::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().pose;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimKey& k0 = keys[i - 1];
        const AnimKey& k1 = keys[i];
        if (t > k1.time) continue;
        float span = k1.time - k0.time;
        float u = span > 0 ? (t - k0.time) / span : 1.0f;
        return {mix(k0.pose.scale, k1.pose.scale, u), mix(k0.pose.offset, k1.pose.offset, u),
                mix(k0.pose.opacity, k1.pose.opacity, u)};
    }
    return keys.back().pose;
}

const AnimState* Animator::find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (!find(state)) {
        Engine::current().log().write("Animator on " + gameObject().path() + ": no state \"" +
                                      state + "\"");
        return;
    }
    current_ = state;
    startedAt_ = Engine::current().time();
}

bool Animator::isPlaying() const {
    const AnimState* s = find(current_);
    if (!s) return false;
    return s->loop || Engine::current().time() - startedAt_ < s->length();
}

AnimPose Animator::pose() const {
    const AnimState* s = find(current_);
    if (!s) return {};
    float t = static_cast<float>(Engine::current().time() - startedAt_);
    if (s->loop && s->length() > 0) t = std::fmod(t, s->length());
    return s->sample(t);
}

}  // namespace engine
