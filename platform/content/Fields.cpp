/*
 * Turns JSON values into typed values, object references and resources, throwing a ContentError
 * that names the key when a value does not fit. The readers reach their value through Impl::get,
 * directly or through one another, and get also records the key as read. checkAllRead compares
 * that record with the keys present, so it belongs after the loader's last read. Objects and
 * resources are looked up through the engine in Impl, so fields made by parse cannot name them.
 */
#include "platform/content/Fields.h"

#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/FieldsImpl.h"
#include "platform/core/Engine.h"

namespace engine {

using nlohmann::json;

// Stops at the first unread key. "type" is exempt, in list entries as well, since the same check
// runs on them.
void Fields::Impl::checkUsed(const Fields& f, const std::string& what) const {
    for (auto& [k, v] : j->items())
        if (k != "type" && !used.count(k)) f.fail(k, "unknown field of " + what);
    // Entries read through list keep their own record, so a typo inside one is found only by
    // descending into it.
    for (auto& e : entries) e->checkUsed(Fields(e), what);
}

const json* Fields::Impl::get(const std::string& key) const {
    // Recorded even when the key is absent, and also when only `has` asked: testing for a field
    // counts as reading it.
    used.insert(key);
    auto it = j->find(key);
    return it == j->end() ? nullptr : &*it;
}

Fields Fields::parse(const std::string& text, const std::string& file) {
    auto impl = std::make_shared<Impl>();
    try {
        impl->owned = std::make_shared<const json>(json::parse(text));
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
    if (!impl->owned->is_object()) throw ContentError(file + ": must be a JSON object {...}");
    // `j` points into the document that `owned` keeps alive, so the two must be set together.
    impl->j = impl->owned.get();
    impl->file = file;
    return Fields(impl);
}

void Fields::checkAllRead(const std::string& what) const {
    impl_->checkUsed(*this, what);
}

void Fields::fail(const std::string& key, const std::string& what) const {
    throw ContentError::at(impl_->file, impl_->object ? impl_->object->path() : "", key, what);
}

bool Fields::has(const std::string& key) const {
    return impl_->get(key) != nullptr;
}

namespace {
template <class T>
T required(const Fields& f, const Fields::Impl& impl, const std::string& key, const char* kind) {
    // The kind is checked before the conversion because the JSON library would quietly convert
    // between numbers and booleans.
    const json* v = impl.get(key);
    if (!v) f.fail(key, "missing");
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v->is_boolean()) f.fail(key, std::string("must be ") + kind);
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!v->is_number()) f.fail(key, std::string("must be ") + kind);
            // 3000000000 is a number but exceeds INT_MAX, so as an int it fails here with the
            // range in the message instead of being cut down.
            if (!holds<T>(*v)) f.fail(key, std::string("must be ") + kind + range<T>());
        } else {
            if (!v->is_string()) f.fail(key, std::string("must be ") + kind);
        }
        return v->get<T>();
    } catch (const json::exception&) {
        // The failures above throw ContentError, which is not a json::exception, so they pass this
        // handler with their own message.
        f.fail(key, std::string("must be ") + kind);
    }
}
}  // namespace

int Fields::Int(const std::string& key) const {
    const json* v = impl_->get(key);
    // The library stores 2.0 as a float, so it is refused like 2.5. `holds` would refuse both too,
    // but with a message about the range.
    if (v && v->is_number_float()) fail(key, "must be a whole number");
    return required<int>(*this, *impl_, key, "a whole number");
}
int Fields::Int(const std::string& key, int fallback) const {
    // The fallback stands in for an absent key only; a present value of the wrong kind still
    // fails. The other fallback overloads work alike.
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
        // 1e39 is valid JSON but above the largest float, about 3.4e38, so it is refused rather
        // than converted.
        if (!holds<float>(e)) fail(key, "must be a list of numbers" + range<float>());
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
    // floats gives an empty list for an absent key, so a written [] takes the fallback as well.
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
        // `i` is the position of a pair of digits after the '#': "#ff8000" reads "ff", "80" and
        // "00", giving 1, about 0.502 and 0, with opacity 1. stoi throws when it finds no digits,
        // which becomes a content error.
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
    // Absence was dealt with above, so here, unlike in vec2, an empty list is an error.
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
    if (!impl_->engine) {
        fail(key, "names an object, which only a scene or template can do");
    } else if (impl_->prefabRoot) {
        std::string rootName = impl_->prefabRoot->name;
        // A template path begins with the template root's name: under root "Card", "Card/Icon"
        // searches for "Icon". The slash in the test keeps "Cardboard/Icon" from matching. Other
        // paths stay unresolved and fail below, even if the scene has such an object.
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
    if (!impl_->engine) fail(key, "names a resource, which only a scene or template can do");
    SpriteRef s = impl_->engine->resources().sprite(name);
    if (!s) fail(key, "no picture named \"" + name + "\"");
    return s;
}

SpriteRef Fields::spriteOrNull(const std::string& key) const {
    return has(key) ? sprite(key) : nullptr;
}

ClipRef Fields::clip(const std::string& key) const {
    std::string name = String(key);
    if (!impl_->engine) fail(key, "names a resource, which only a scene or template can do");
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
        // The copy carries over the file, object, engine and the shared document, so an entry's
        // errors name the same place and its references resolve the same way.
        auto impl = std::make_shared<Impl>(*impl_);
        impl->j = &e;
        // Without clearing, keys read on the parent would count as read in the entry, and the
        // entry would hold its earlier siblings.
        impl->used.clear();
        impl->entries.clear();
        // Kept so that checkUsed can visit the entry after the loader has dropped it. Reading the
        // same list twice adds separate records, and each must then be read in full.
        impl_->entries.push_back(impl);
        out.emplace_back(impl);
    }
    return out;
}

}  // namespace engine
