/*
 * Checks display names and takes them out of JSON request bodies. Both functions return false with
 * the reason in `why`, and a name that came with the request has to pass valid() too.
 */
#include "server/Names.h"

#include <nlohmann/json.hpp>

#include "server/Tokens.h"

namespace server::names {

bool valid(const std::string& name, std::string& why) {
    if (name.empty() || name.size() > kMaxLength)
        return why = "name: 1 to " + std::to_string(kMaxLength) + " characters", false;
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ' ' && ch != '_' && ch != '-' &&
            ch != '.')
            return why = "name: only letters, digits, spaces and _ - . (A-Z, a-z, 0-9)", false;
    // front() and back() need a non-empty string, which the length check above ensures.
    if (name.front() == ' ' || name.back() == ' ')
        return why = "name: no space at the start or the end", false;
    return true;
}

bool fromBody(const std::string& body, bool optional, std::string& name, std::string& why) {
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of a
    // throw.
    auto j = body.empty() && optional ? nlohmann::json::object()
                                      : nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return why = "the body must be a JSON object {\"name\": ...}", false;
    auto it = j.find("name");
    if (it != j.end() && !it->is_string()) return why = "name: must be a text", false;
    name = it == j.end() ? "" : it->get<std::string>();
    if (name.empty() && optional) {
        // Hex ffff is 65535 and gives "Player 5535"; with at most four digits the result keeps
        // valid()'s rules.
        name = "Player " + std::to_string(std::stoul(tokens::randomHex(2), nullptr, 16) % 10000);
        return true;
    }
    return valid(name, why);
}

}  // namespace server::names
