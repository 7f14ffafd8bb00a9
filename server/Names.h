#pragma once
#include <string>

// Display names: 1 to 24 letters, digits, spaces and "_-." (no markup can be made of them, and
// the game's font has every one), no space at either end.
namespace server::names {

constexpr size_t kMaxLength = 24;
bool valid(const std::string& name, std::string& why);
// The name in a request body {"name": "..."}; with `optional`, an absent or empty one becomes
// a generated "Player 1234".
bool fromBody(const std::string& body, bool optional, std::string& name, std::string& why);

}  // namespace server::names
