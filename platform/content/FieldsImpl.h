#pragma once
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/Fields.h"

// What a Fields reads from, shared by the field reader and the scene loader that makes them.
namespace engine {

class Engine;

// A number the C++ type can hold as it stands: an int in range, a float short of infinity.
template <class T>
bool holds(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, int>) {
        if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT_MAX;
        return v.is_number_integer() && v.get<long long>() >= INT_MIN &&
               v.get<long long>() <= INT_MAX;
    } else {
        return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX;
    }
}

template <class T>
std::string range() {
    return std::is_same_v<T, int> ? " from -2147483648 to 2147483647" : " of float range";
}

struct Fields::Impl {
    const nlohmann::json* j = nullptr;
    std::shared_ptr<const nlohmann::json> owned;  // the text parsed for Fields::parse
    std::string file;
    GameObject* object = nullptr;      // null for fields read outside a scene
    GameObject* prefabRoot = nullptr;  // set when building a template copy
    Engine* engine = nullptr;          // null for fields read outside a scene
    mutable std::set<std::string> used;
    mutable std::vector<std::shared_ptr<Impl>> entries;  // list entries read, checked after

    // Every key the loader left unread is a typo or a field of another component.
    void checkUsed(const Fields& f, const std::string& what) const;
    const nlohmann::json* get(const std::string& key) const;
};

}  // namespace engine
