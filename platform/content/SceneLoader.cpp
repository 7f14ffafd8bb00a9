#include "platform/content/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <sstream>

#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/content/FieldsImpl.h"
#include "platform/core/Engine.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

struct PrefabData {
    json root;
    std::string file;
};

namespace {

struct Registered {
    ComponentLoader loader;
    int pass;
};
// Filled by the register calls (each group once), then read by every engine on any thread.
class Registry {
  public:
    void add(const std::string& type, Registered entry) {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        entries_[type] = std::move(entry);
    }
    const Registered* find(const std::string& type) const {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        auto it = entries_.find(type);
        return it == entries_.end() ? nullptr : &it->second;  // entries never move or go
    }

  private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, Registered> entries_;
};
Registry& registry() {
    static Registry r;
    return r;
}

json parseJson(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

json readJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), file);
}

// One component waiting for its loader, with where it came from for error messages.
struct PendingComponent {
    GameObject* object;
    const json* fields;
    int pass;
};

using Layers = std::vector<const json*>;

// Builds objects from descriptions read in place: nothing of the content is copied, so a deep
// or large file costs its own size once.
struct Builder {
    static constexpr int kMaxDepth = 64;

    Engine& engine;
    std::string file;
    GameObject* prefabRoot = nullptr;  // set when building a template copy
    std::vector<PendingComponent> pending;
    std::vector<std::string> templates;  // the templates being placed, outermost first
    std::vector<PrefabRef> held;         // keeps the descriptions `pending` points into

    GameObject& build(const json& desc, GameObject* parent, int depth = 0);
    void runLoaders();

  private:
    size_t expand(Layers& layers, const std::string& name);
    template <class T>
    T value(const Layers& layers, const char* key, T fallback, const std::string& object,
            const char* kind);
    Vec3 vec3(const Layers& layers, const char* key, Vec3 fallback, const std::string& object);
    template <class Each>
    void forEachListed(const Layers& layers, const char* key, const std::string& object, Each each);
};

}  // namespace

void RegisterComponent(const std::string& type, ComponentLoader loader, int pass) {
    registry().add(type, {std::move(loader), pass});
}

bool IsComponentRegistered(const std::string& type) {
    return registry().find(type) != nullptr;
}

// ---------------------------------------------------------------- building

namespace {

// One object as placed (see Layers): a template's root first, then each placement over it. A
// later layer's name, tag, transform and active flag win; components and children add up.
const json* outermost(const Layers& layers, const char* key) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto found = (*it)->find(key); found != (*it)->end()) return &*found;
    return nullptr;
}

std::string joined(const std::vector<std::string>& names, size_t from, const std::string& last) {
    std::string out;
    for (size_t i = from; i < names.size(); ++i) out += names[i] + " -> ";
    return out + last;
}

// Puts the templates that `layers` places under it, innermost first. Returns how many
// templates it entered (left on `templates` for the object's subtree).
size_t Builder::expand(Layers& layers, const std::string& name) {
    size_t entered = 0;
    for (auto placed = layers.front()->find("prefab"); placed != layers.front()->end();
         placed = layers.front()->find("prefab")) {
        if (!placed->is_string()) throw ContentError::at(file, name, "prefab", "must be a text");
        const std::string path = placed->get<std::string>();
        auto seen = std::find(templates.begin(), templates.end(), path);
        if (seen != templates.end())
            throw ContentError::at(file, name, "prefab",
                                   "templates place each other in a cycle: " +
                                       joined(templates, seen - templates.begin(), path));
        PrefabRef prefab = engine.resources().Load(path);
        if (!prefab) throw ContentError::at(file, name, "prefab", "no template \"" + path + "\"");
        held.push_back(prefab);
        templates.push_back(path);
        ++entered;
        layers.insert(layers.begin(), &prefab->data().root);
    }
    return entered;
}

template <class T>
T Builder::value(const Layers& layers, const char* key, T fallback, const std::string& object,
                 const char* kind) {
    const json* v = outermost(layers, key);
    if (!v) return fallback;
    const bool fits = std::is_same_v<T, bool>          ? v->is_boolean()
                      : std::is_same_v<T, std::string> ? v->is_string()
                                                       : v->is_number();
    if (!fits) throw ContentError::at(file, object, key, std::string("must be ") + kind);
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        if (!holds<T>(*v))
            throw ContentError::at(file, object, key, std::string("must be ") + kind + range<T>());
    return v->get<T>();
}

Vec3 Builder::vec3(const Layers& layers, const char* key, Vec3 fallback,
                   const std::string& object) {
    const json* v = outermost(layers, key);
    if (!v) return fallback;
    auto bad = [&] {
        return ContentError::at(file, object, key, "must be a number or [x, y] or [x, y, z]");
    };
    if (v->is_number() && !holds<float>(*v)) throw bad();
    if (v->is_number()) return {v->get<float>(), v->get<float>(), v->get<float>()};
    if (!v->is_array() || v->size() < 2 || v->size() > 3) throw bad();
    for (const json& e : *v)
        if (!holds<float>(e)) throw bad();
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0};
}

// Each layer's list under `key` (components or children), checked to be a list.
template <class Each>
void Builder::forEachListed(const Layers& layers, const char* key, const std::string& object,
                            Each each) {
    for (const json* layer : layers) {
        auto list = layer->find(key);
        if (list == layer->end()) continue;
        if (!list->is_array()) throw ContentError::at(file, object, key, "must be a list");
        for (const json& entry : *list) each(entry);
    }
}

GameObject& Builder::build(const json& desc, GameObject* parent, int depth) {
    if (!desc.is_object()) throw ContentError(file + ": an object description must be a {...}");
    const std::string where = parent ? parent->path() : std::string();
    if (depth >= kMaxDepth)
        throw ContentError::at(file, where, "children",
                               "objects nest deeper than " + std::to_string(kMaxDepth));
    Layers layers{&desc};
    const std::string placedName =
        desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : where;
    const size_t entered = expand(layers, placedName);
    const std::string name = value<std::string>(layers, "name", "", where, "a text");
    if (name.empty()) throw ContentError(file + ": an object has no \"name\"");
    GameObject& o = engine.CreateObject(name);
    if (parent) o.SetParent(parent);
    const std::string path = o.path();
    o.tag = value<std::string>(layers, "tag", "", path, "a text");
    o.localPosition = vec3(layers, "position", {}, path);
    o.localScale = vec3(layers, "scale", {1, 1, 1}, path);
    o.localRotation = value<float>(layers, "rotation", 0.0f, path, "a number");
    const bool active = value<bool>(layers, "active", true, path, "true or false");
    forEachListed(layers, "components", path, [&](const json& c) {
        const json* type = c.is_object() && c.contains("type") ? &c["type"] : nullptr;
        if (!type || !type->is_string())
            throw ContentError::at(file, path, "components", "each needs a \"type\" text");
        const Registered* reg = registry().find(type->get<std::string>());
        if (!reg)
            throw ContentError::at(file, path, "type",
                                   "unknown component type \"" + type->get<std::string>() + "\"");
        pending.push_back({&o, &c, reg->pass});
    });
    forEachListed(layers, "children", path,
                  [&](const json& child) { build(child, &o, depth + 1); });
    templates.resize(templates.size() - entered);
    // Hidden last, so that hiding does not stop anything set up above.
    if (!active) o.SetActive(false);
    return o;
}

void Builder::runLoaders() {
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& p : pending) {
            if (p.pass != pass) continue;
            auto impl = std::make_shared<Fields::Impl>();
            impl->j = p.fields;
            impl->file = file;
            impl->object = p.object;
            impl->prefabRoot = prefabRoot;
            impl->engine = &engine;
            Fields fields(impl);
            const std::string type = p.fields->value("type", "");
            registry().find(type)->loader(*p.object, fields);
            impl->checkUsed(fields, type);
        }
    }
}

void buildScene(Engine& engine, const json& scene, const std::string& file) {
    if (!scene.is_object()) throw ContentError(file + ": a scene must be a {...}");
    Builder b{engine, file, nullptr, {}, {}, {}};
    auto objects = scene.find("objects");
    if (objects == scene.end()) return;
    if (!objects->is_array()) throw ContentError::at(file, "", "objects", "must be a list");
    for (const json& o : *objects) b.build(o, nullptr);
    b.runLoaders();
}

}  // namespace

void loadSceneFile(Engine& engine, const std::string& name) {
    const std::string file = engine.resources().scenePath(name);
    if (!Resources::safeName(name) || !fs::is_regular_file(file))
        throw ContentError(file + ": no scene named \"" + name + "\"");
    buildScene(engine, readJson(file), file);
}

void loadSceneText(Engine& engine, const std::string& text, const std::string& name) {
    const std::string file = engine.resources().scenePath(name);
    buildScene(engine, parseJson(text, file), file);
}

GameObject& instantiatePrefab(Engine& engine, const Prefab& prefab) {
    Builder b{engine, prefab.data().file, nullptr, {}, {prefab.path()}, {}};
    GameObject& root = b.build(prefab.data().root, nullptr);
    b.prefabRoot = &root;
    b.runLoaders();
    return root;
}

PrefabRef parsePrefabFile(const std::string& file, const std::string& resourcePath) {
    auto data = std::make_shared<PrefabData>();
    data->root = readJson(file);
    data->file = file;
    if (!data->root.is_object() || !data->root.contains("name"))
        throw ContentError(file + ": a template must be one object with a \"name\"");
    if (!data->root["name"].is_string())
        throw ContentError::at(file, "", "name", "a template's name must be a text");
    std::string name = data->root["name"].get<std::string>();
    return std::make_shared<Prefab>(name, resourcePath, data);
}

void validateContent(Engine& engine) {
    std::string dir = engine.resources().contentDir();
    if (!fs::is_directory(dir + "/scenes")) throw ContentError(dir + ": no scenes folder");
    if (fs::is_directory(dir + "/prefabs"))
        for (auto& entry : fs::recursive_directory_iterator(dir + "/prefabs")) {
            if (entry.path().extension() != ".json") continue;
            std::string rel =
                fs::relative(entry.path(), dir + "/prefabs").replace_extension("").string();
            PrefabRef p = engine.resources().Load(rel);
            engine.checkBuild([&](Engine& e) { instantiatePrefab(e, *p); });
        }
    for (auto& entry : fs::directory_iterator(dir + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::string scene = entry.path().stem().string();
        engine.checkBuild([&](Engine& e) { loadSceneFile(e, scene); });
    }
}

}  // namespace engine
