#pragma once
#include <string>

namespace engine {

// Replaces `path` with `bytes` whole or not at all: written beside it, flushed to the disk, then
// renamed over it, so a crash or a full disk leaves the old file. False with `error` naming the
// file and the cause.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
// Writes all of `bytes` to `fd`, resuming after signals; false on an error (errno says which).
bool writeAll(int fd, const std::string& bytes);
// The whole file, up to `limit` bytes; false when it is missing, unreadable or larger.
bool readSmallFile(const std::string& path, size_t limit, std::string& out);

}  // namespace engine
