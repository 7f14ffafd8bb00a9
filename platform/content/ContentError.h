#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Bad or missing content: the message names the file, the object and the field.
class ContentError : public std::runtime_error {
  public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
    static ContentError at(const std::string& file, const std::string& object,
                           const std::string& field, const std::string& what) {
        std::string m = file;
        if (!object.empty()) m += ": object \"" + object + "\"";
        if (!field.empty()) m += ", field \"" + field + "\"";
        return ContentError(m + ": " + what);
    }
};

}  // namespace engine
