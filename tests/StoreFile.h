#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A file's bytes (a store file, a score, a report), as read in binary.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The header's change counter: SQLite bumps it once per committed write transaction.
inline unsigned changeCounter(const std::filesystem::path& path) {
    const std::string bytes = readFile(path);
    unsigned counter = 0;
    for (int i = 24; i < 28; ++i) counter = counter << 8 | static_cast<unsigned char>(bytes.at(i));
    return counter;
}
