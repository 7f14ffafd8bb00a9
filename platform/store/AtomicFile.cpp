/*
 * Writes and reads small files whole, with a synced temporary file and a rename guarding
 * replacement.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A short write is normal: if 4 of 10 bytes went out, the next pass asks for the 6 from
        // offset 4.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = "cannot write " + temp + ": " + std::strerror(errno), false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close and remove, which may overwrite errno.
    int cause = errno;
    // Close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : cause);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// A missing file leaves `out` untouched, but an oversized one still fills it, so use it only after
// true.
bool readSmallFile(const std::string& path, size_t limit, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad() && out.size() <= limit;
}

}  // namespace engine
