#pragma once
#include <string>

// Player ids and secret tokens: random from the OS, kept on the server only as SHA-256 hashes.
namespace server::tokens {

// `bytes` random bytes from the OS, as lowercase hex; throws when the OS has none to give.
std::string randomHex(size_t bytes);
std::string sha256Hex(const std::string& data);
// Any bytes as lowercase hex.
std::string hex(const std::string& bytes);
// Compares two hashes in time that does not depend on where they differ.
bool sameHash(const std::string& a, const std::string& b);

// A token is "<player id>.<secret>"; the id finds the player, the secret's hash proves it.
struct Parsed {
    std::string id, secret;
};
bool parse(const std::string& token, Parsed& out);

}  // namespace server::tokens
