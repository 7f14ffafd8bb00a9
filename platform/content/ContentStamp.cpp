#include "platform/content/ContentStamp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// FNV-1a: short, portable and quick enough for a megabyte at every start.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(p[i]);
            h *= 1099511628211ull;
        }
    }
};

bool skipped(const std::string& rel, const std::vector<std::string>& without) {
    if (rel.size() >= 3 && rel.compare(rel.size() - 3, 3, ".md") == 0) return true;
    if (rel.rfind("fonts/", 0) == 0) return true;
    return std::find(without.begin(), without.end(), rel) != without.end();
}

// The files that count, by relative path, in a fixed order.
bool listFiles(const fs::path& root, const std::vector<std::string>& without,
               std::vector<std::string>& files) {
    std::error_code ec;
    // The entries' paths start with the root's (fs::relative would resolve both, at a cost).
    std::string prefix = root.generic_string();
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    fs::recursive_directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = it->path().generic_string().substr(prefix.size());
        if (!skipped(rel, without)) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return !ec;
}

bool addFile(Fnv& hash, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char buffer[1 << 14];
    std::uint64_t size = 0;
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        hash.add(buffer, n);
        size += n;
    }
    // The size ends each file's bytes, so no two ways of cutting the same bytes hash alike.
    char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<char>(size >> (8 * i));
    hash.add(tail, sizeof tail);
    return in.eof();
}

}  // namespace

std::string contentFingerprint(const std::string& dir, const std::vector<std::string>& without) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "";
    std::vector<std::string> files;
    if (!listFiles(dir, without, files)) return "";
    Fnv hash;
    for (const std::string& rel : files) {
        hash.add(rel.c_str(), rel.size() + 1);
        if (!addFile(hash, fs::path(dir) / rel)) return "";
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.h));
    return hex;
}

}  // namespace engine
