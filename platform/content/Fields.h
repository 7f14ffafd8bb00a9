#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

// The field values of one component in a scene or prefab file, as a loader reads them.
// A missing required field, a value of the wrong kind or a reference that does not resolve
// throws a ContentError naming the file, the object and the field.
class Fields {
  public:
    struct Impl;
    explicit Fields(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    // The fields of a JSON object given as text (a command line's value); `file` names it in
    // errors. Such fields name no objects nor resources. Throws ContentError for bad JSON.
    static Fields parse(const std::string& text, const std::string& file);
    // Throws a ContentError for a field nothing read: a typo, or a field of something else.
    void checkAllRead(const std::string& what) const;

    bool has(const std::string& key) const;
    int Int(const std::string& key) const;
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key) const;
    float Float(const std::string& key, float fallback) const;
    bool Bool(const std::string& key) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    Vec2 vec2(const std::string& key, Vec2 fallback) const;
    Vec3 vec3(const std::string& key, Vec3 fallback) const;
    Color color(const std::string& key, Color fallback) const;
    std::vector<float> floats(const std::string& key) const;         // empty when absent
    std::vector<std::string> strings(const std::string& key) const;  // empty when absent

    // An object by path ("Root/Child/..."): from the scene's roots, or inside the prefab.
    GameObject* object(const std::string& key) const;
    GameObject* objectOrNull(const std::string& key) const;  // null when the field is absent
    template <class T>
    T* component(const std::string& key) const {
        GameObject* o = object(key);
        if (T* t = o->GetComponentInChildren<T>()) return t;
        fail(key, "object \"" + o->path() + "\" has no component of the needed kind");
    }
    SpriteRef sprite(const std::string& key) const;
    SpriteRef spriteOrNull(const std::string& key) const;
    ClipRef clip(const std::string& key) const;
    std::vector<Fields> list(const std::string& key) const;  // an array of objects

    [[noreturn]] void fail(const std::string& key, const std::string& what) const;

  private:
    std::shared_ptr<Impl> impl_;
};

// Maps component type names in content files to the code that adds them.
using ComponentLoader = std::function<void(GameObject&, const Fields&)>;
// Pass 0 is for engine components, pass 1 for behaviours: behaviours may refer to the engine
// components of any object of the file, which then already exist.
void RegisterComponent(const std::string& type, ComponentLoader loader, int pass = 1);
bool IsComponentRegistered(const std::string& type);

}  // namespace engine
