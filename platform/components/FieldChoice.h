#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/content/Fields.h"

namespace engine {

// Reads a named choice ("left", "center", ...) of a field; an unknown name fails naming the
// choices.
template <class E>
E choice(const Fields& f, const std::string& key,
         std::initializer_list<std::pair<const char*, E>> options, E fallback) {
    if (!f.has(key)) return fallback;
    std::string v = f.String(key), names;
    for (auto& [name, value] : options) {
        if (v == name) return value;
        names += names.empty() ? name : std::string(", ") + name;
    }
    f.fail(key, "must be one of " + names);
}

}  // namespace engine
