#include "platform/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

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
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> r;
    return r;
}

json readJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

// One component waiting for its loader, with where it came from for error messages.
struct PendingComponent {
    GameObject* object;
    const json* fields;
    int pass;
};

struct Builder {
    Engine& engine;
    std::string file;
    GameObject* prefabRoot = nullptr;  // set when building a template copy
    std::vector<PendingComponent> pending;
    std::vector<std::unique_ptr<json>> ownedFields;  // component descriptions, kept for the loaders

    GameObject& build(const json& desc, GameObject* parent);
    void runLoaders();
};

Vec3 readVec3(const json& j, Vec3 fallback) {
    if (j.is_number()) return {j.get<float>(), j.get<float>(), j.get<float>()};
    if (!j.is_array() || j.size() < 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

}  // namespace

// ---------------------------------------------------------------- Fields

struct Fields::Impl {
    const json* j;
    std::string file;
    GameObject* object;
    GameObject* prefabRoot;
    Engine* engine;
    mutable std::set<std::string> used;
    mutable std::vector<std::shared_ptr<Impl>> entries;  // list entries read, checked after

    // Every key the loader left unread is a typo or a field of another component.
    void checkUsed(const Fields& f, const std::string& what) const {
        for (auto& [k, v] : j->items())
            if (k != "type" && !used.count(k)) f.fail(k, "unknown field of " + what);
        for (auto& e : entries) e->checkUsed(Fields(e), what);
    }

    const json* get(const std::string& key) const {
        used.insert(key);
        auto it = j->find(key);
        return it == j->end() ? nullptr : &*it;
    }
};

void Fields::fail(const std::string& key, const std::string& what) const {
    throw ContentError::at(impl_->file, impl_->object->path(), key, what);
}

bool Fields::has(const std::string& key) const {
    return impl_->get(key) != nullptr;
}

namespace {
template <class T>
T required(const Fields& f, const Fields::Impl& impl, const std::string& key, const char* kind) {
    const json* v = impl.get(key);
    if (!v) f.fail(key, "missing");
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v->is_boolean()) f.fail(key, std::string("must be ") + kind);
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!v->is_number()) f.fail(key, std::string("must be ") + kind);
        } else {
            if (!v->is_string()) f.fail(key, std::string("must be ") + kind);
        }
        return v->get<T>();
    } catch (const json::exception&) {
        f.fail(key, std::string("must be ") + kind);
    }
}
}  // namespace

int Fields::Int(const std::string& key) const {
    const json* v = impl_->get(key);
    if (v && v->is_number_float()) fail(key, "must be a whole number");
    return required<int>(*this, *impl_, key, "a whole number");
}
int Fields::Int(const std::string& key, int fallback) const {
    return has(key) ? Int(key) : fallback;
}
float Fields::Float(const std::string& key) const {
    return required<float>(*this, *impl_, key, "a number");
}
float Fields::Float(const std::string& key, float fallback) const {
    return has(key) ? Float(key) : fallback;
}
bool Fields::Bool(const std::string& key) const {
    return required<bool>(*this, *impl_, key, "true or false");
}
bool Fields::Bool(const std::string& key, bool fallback) const {
    return has(key) ? Bool(key) : fallback;
}
std::string Fields::String(const std::string& key) const {
    return required<std::string>(*this, *impl_, key, "a text");
}
std::string Fields::String(const std::string& key, const std::string& fallback) const {
    return has(key) ? String(key) : fallback;
}

std::vector<float> Fields::floats(const std::string& key) const {
    const json* v = impl_->get(key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "must be a list of numbers");
    std::vector<float> out;
    for (auto& e : *v) {
        if (!e.is_number()) fail(key, "must be a list of numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

std::vector<std::string> Fields::strings(const std::string& key) const {
    const json* v = impl_->get(key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "must be a list of texts");
    std::vector<std::string> out;
    for (auto& e : *v) {
        if (!e.is_string()) fail(key, "must be a list of texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Vec2 Fields::vec2(const std::string& key, Vec2 fallback) const {
    auto v = floats(key);
    if (v.empty()) return fallback;
    if (v.size() != 2) fail(key, "must be [x, y]");
    return {v[0], v[1]};
}

Vec3 Fields::vec3(const std::string& key, Vec3 fallback) const {
    auto v = floats(key);
    if (v.empty()) return fallback;
    if (v.size() != 3) fail(key, "must be [x, y, z]");
    return {v[0], v[1], v[2]};
}

Color Fields::color(const std::string& key, Color fallback) const {
    const json* v = impl_->get(key);
    if (!v) return fallback;
    if (v->is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = v->get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail(key, "must be #rrggbb[aa]");
        auto byte = [&](size_t i) {
            try {
                return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
            } catch (...) {
                fail(key, "must be #rrggbb[aa]");
            }
        };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    auto f = floats(key);
    if (f.size() != 3 && f.size() != 4) fail(key, "must be [r, g, b] or [r, g, b, a]");
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

GameObject* Fields::objectOrNull(const std::string& key) const {
    if (!has(key)) return nullptr;
    return object(key);
}

GameObject* Fields::object(const std::string& key) const {
    std::string path = String(key);
    GameObject* found = nullptr;
    if (impl_->prefabRoot) {
        std::string rootName = impl_->prefabRoot->name;
        if (path == rootName)
            found = impl_->prefabRoot;
        else if (path.rfind(rootName + "/", 0) == 0)
            found = impl_->prefabRoot->FindChild(path.substr(rootName.size() + 1));
    } else {
        found = impl_->engine->FindPath(path);
    }
    if (!found) fail(key, "no object at path \"" + path + "\"");
    return found;
}

SpriteRef Fields::sprite(const std::string& key) const {
    std::string name = String(key);
    SpriteRef s = impl_->engine->resources().sprite(name);
    if (!s) fail(key, "no picture named \"" + name + "\"");
    return s;
}

SpriteRef Fields::spriteOrNull(const std::string& key) const {
    return has(key) ? sprite(key) : nullptr;
}

ClipRef Fields::clip(const std::string& key) const {
    std::string name = String(key);
    ClipRef c = impl_->engine->resources().clip(name);
    if (!c) fail(key, "no audio clip named \"" + name + "\"");
    return c;
}

std::vector<Fields> Fields::list(const std::string& key) const {
    const json* v = impl_->get(key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "must be a list");
    std::vector<Fields> out;
    for (auto& e : *v) {
        if (!e.is_object()) fail(key, "must be a list of objects");
        auto impl = std::make_shared<Impl>(*impl_);
        impl->j = &e;
        impl->used.clear();
        impl->entries.clear();
        impl_->entries.push_back(impl);
        out.emplace_back(impl);
    }
    return out;
}

void RegisterComponent(const std::string& type, ComponentLoader loader, int pass) {
    registry()[type] = {std::move(loader), pass};
}

bool IsComponentRegistered(const std::string& type) {
    return registry().count(type) > 0;
}

// ---------------------------------------------------------------- building

namespace {

json withTemplate(Engine& engine, const std::string& file, const json& desc) {
    // A template placed in a scene: its objects, with this entry's name, transform and
    // active flag, and this entry's components and children added.
    std::string path = desc["prefab"].is_string() ? desc["prefab"].get<std::string>() : "";
    PrefabRef prefab = engine.resources().Load(path);
    if (!prefab)
        throw ContentError::at(file, desc.value("name", ""), "prefab",
                               "no template \"" + path + "\"");
    json merged = prefab->data().root;
    for (auto& [k, v] : desc.items()) {
        if (k == "prefab") continue;
        if (k == "components" || k == "children") {
            for (auto& e : v) merged[k].push_back(e);
        } else {
            merged[k] = v;
        }
    }
    return merged;
}

GameObject& Builder::build(const json& desc, GameObject* parent) {
    if (!desc.is_object()) throw ContentError(file + ": an object description must be a {...}");
    if (desc.contains("prefab")) return build(withTemplate(engine, file, desc), parent);
    std::string name = desc.value("name", "");
    if (name.empty()) throw ContentError(file + ": an object has no \"name\"");
    GameObject& o = engine.CreateObject(name);
    if (parent) o.SetParent(parent);
    try {
        o.tag = desc.value("tag", "");
        if (auto it = desc.find("position"); it != desc.end()) o.localPosition = readVec3(*it, {});
        if (auto it = desc.find("scale"); it != desc.end()) o.localScale = readVec3(*it, {1, 1, 1});
        o.localRotation = desc.value("rotation", 0.0f);
    } catch (const json::exception& e) {
        throw ContentError::at(file, o.path(), "transform", e.what());
    }
    for (auto& c : desc.value("components", json::array())) {
        std::string type = c.value("type", "");
        auto reg = registry().find(type);
        if (reg == registry().end())
            throw ContentError::at(file, o.path(), "type",
                                   "unknown component type \"" + type + "\"");
        ownedFields.push_back(std::make_unique<json>(c));
        pending.push_back({&o, ownedFields.back().get(), reg->second.pass});
    }
    for (auto& child : desc.value("children", json::array())) build(child, &o);
    // Hidden last, so that hiding does not stop anything set up above.
    if (!desc.value("active", true)) o.SetActive(false);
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
            registry().at(type).loader(*p.object, fields);
            impl->checkUsed(fields, type);
        }
    }
}

}  // namespace

void loadSceneFile(Engine& engine, const std::string& name) {
    std::string file = engine.resources().scenePath(name);
    if (!fs::exists(file)) throw ContentError(file + ": no scene named \"" + name + "\"");
    json scene = readJson(file);
    Builder b{engine, file, nullptr, {}, {}};
    for (auto& o : scene.value("objects", json::array())) b.build(o, nullptr);
    b.runLoaders();
}

GameObject& instantiatePrefab(Engine& engine, const Prefab& prefab) {
    Builder b{engine, prefab.data().file, nullptr, {}, {}};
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
