#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// Something attached to a GameObject. Owned by it; lives at most as long as it.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    template <class T>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this));
    }

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;  // the owner holds this component, so it outlives it
};

class Engine;

// A scene object: name, tag, active flag, transform, parent/children and components.
class GameObject : public Object {
  public:
    std::string name;
    std::string tag;

    // Local transform. Rotation is in degrees about the z axis (the only one a 2D game turns).
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;

    explicit GameObject(std::string objectName) : name(std::move(objectName)) {}

    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Hiding an object ends the timed routines of its behaviours and of its descendants'.
    void SetActive(bool active);

    GameObject* parent() const { return parent_.get(); }
    void SetParent(GameObject* newParent);
    std::vector<GameObject*> children() const;
    GameObject* FindChild(const std::string& path) const;  // "a/b/c" below this object
    std::string path() const;                              // "Scene/Root/.../Name"

    // World-space transform through the parent chain.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;
    // Turns position and orientation by `degrees` about the z axis through `point`
    // (a negative axis z turns the other way).
    void RotateAround(Vec3 point, float axisZ, float degrees);

    template <class T>
    T& AddComponent() {
        auto component = std::make_shared<T>();
        T& result = *component;
        attach(component);
        return result;
    }
    // Looked up once per type; the answer (a component or none) is kept until one is added.
    template <class T>
    T* GetComponent() const {
        const void* type = &kTypeKey<T>;
        for (const Found& f : found_) {
            if (f.type != type) continue;
            if (!f.component) return nullptr;
            return f.component->isDestroyed() ? findComponent<T>() : static_cast<T*>(f.typed);
        }
        T* t = findComponent<T>();
        found_.push_back({type, t, t});
        return t;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed()) found.push_back(t);
        return found;
    }
    // Depth first: this object, then its children in order (inactive ones included).
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children())
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    bool persistent() const { return persistent_; }

  private:
    friend class Engine;
    template <class T>
    static constexpr char kTypeKey = 0;  // its address names T
    struct Found {
        const void* type;
        Component* component;  // owned by components_, which only grows
        void* typed;           // the same component as a T
    };
    template <class T>
    T* findComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed()) return t;
        return nullptr;
    }
    void attach(std::shared_ptr<Component> component);
    void forEachInSubtree(const std::function<void(GameObject&)>& fn);

    bool active_ = true;
    bool persistent_ = false;
    Ref<GameObject> parent_;
    std::vector<Ref<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<Found> found_;  // GetComponent's answers so far
};

}  // namespace engine
