/*
 * Makes random hex strings and SHA-256 hashes, and splits and compares the tokens built from them.
 * All hex is lowercase, which parse relies on.
 */
#include "server/Tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace server::tokens {

namespace {
std::string hex(const unsigned char* data, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // High half first, so byte 0x0f becomes "0f" and each byte gives two digits.
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

bool isHexText(const std::string& s) {
    return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    size_t done = 0;
    while (done < bytes) {
        // getrandom may give fewer bytes than asked or be interrupted by a signal; the loop goes
        // on from where it stopped.
        ssize_t n = getrandom(buf.data() + done, bytes - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("the OS gave no random bytes");
        done += static_cast<size_t>(n);
    }
    return hex(buf.data(), bytes);
}

std::string sha256Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return hex(digest, n);
}

std::string hex(const std::string& bytes) {
    return hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The lengths must match first, because CRYPTO_memcmp reads a.size() bytes from both.
bool sameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool parse(const std::string& token, Parsed& out) {
    const size_t dot = token.find('.');
    // 97 characters in all: a 32-digit id, the dot and a 64-digit secret.
    if (token.size() != 32 + 1 + 64 || dot != 32) return false;
    out.id = token.substr(0, dot);
    out.secret = token.substr(dot + 1);
    // `out` is already filled here, so use it only when parse returns true.
    return isHexText(out.id) && isHexText(out.secret);
}

}  // namespace server::tokens
