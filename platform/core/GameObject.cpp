#include "platform/core/GameObject.h"

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec3 rotateZ(Vec3 v, float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active) {
        forEachInSubtree([](GameObject& o) {
            for (auto* b : o.GetComponents<Behaviour>()) b->StopAllCoroutines();
        });
    } else if (activeInHierarchy()) {
        if (auto* e = Engine::currentOrNull()) e->onActivated(*this);
    }
}

void GameObject::SetParent(GameObject* newParent) {
    if (GameObject* old = parent()) {
        auto& siblings = old->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                siblings.erase(it);
                break;
            }
    }
    parent_ = Ref<GameObject>(newParent);
    if (newParent) newParent->children_.push_back(ref());
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (auto& c : children_)
        if (auto* o = c.get()) list.push_back(o);
    return list;
}

GameObject* GameObject::FindChild(const std::string& path) const {
    std::string head = path.substr(0, path.find('/'));
    std::string rest = path.size() > head.size() ? path.substr(head.size() + 1) : "";
    for (auto* c : children()) {
        if (c->name != head) continue;
        if (rest.empty()) return c;
        if (auto* found = c->FindChild(rest)) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name + "/" + p;
    return p;
}

Vec3 GameObject::position() const {
    const GameObject* p = parent();
    if (!p) return localPosition;
    Vec3 s = p->lossyScale();
    Vec3 scaled{localPosition.x * s.x, localPosition.y * s.y, localPosition.z * s.z};
    return p->position() + rotateZ(scaled, p->rotation());
}

void GameObject::setPosition(Vec3 world) {
    const GameObject* p = parent();
    if (!p) {
        localPosition = world;
        return;
    }
    Vec3 s = p->lossyScale();
    Vec3 d = rotateZ(world - p->position(), -p->rotation());
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

float GameObject::rotation() const {
    float r = localRotation;
    for (const GameObject* p = parent(); p; p = p->parent()) r += p->localRotation;
    return r;
}

void GameObject::RotateAround(Vec3 point, float axisZ, float degrees) {
    float signedDegrees = axisZ < 0 ? -degrees : degrees;
    Vec3 offset = position() - point;
    setPosition(point + rotateZ(offset, signedDegrees));
    localRotation += signedDegrees;
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    Component* attached = component.get();
    components_.push_back(std::move(component));
    found_.clear();
    if (auto* b = dynamic_cast<Behaviour*>(attached))
        if (auto* e = Engine::currentOrNull()) e->onAttached(*b);
}

void GameObject::forEachInSubtree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    for (auto* c : children()) c->forEachInSubtree(fn);
}

}  // namespace engine
