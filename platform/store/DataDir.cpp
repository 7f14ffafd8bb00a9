#include "platform/store/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Relative values are invalid by the XDG rules and must be ignored.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::string defaultDataDir() {
    if (const char* xdg = absoluteEnv("XDG_DATA_HOME")) return std::string(xdg) + "/fruitcascade";
    if (const char* home = absoluteEnv("HOME"))
        return std::string(home) + "/.local/share/fruitcascade";
    return "./fruitcascade-data";
}

std::string defaultCacheDir() {
    if (const char* xdg = absoluteEnv("XDG_CACHE_HOME")) return std::string(xdg) + "/fruitcascade";
    if (const char* home = absoluteEnv("HOME")) return std::string(home) + "/.cache/fruitcascade";
    return "";
}

std::string storePath(const std::string& dataDir) {
    return dataDir + "/progress.sqlite";
}

std::unique_ptr<DataDirLock> DataDirLock::take(const std::string& dataDir, Result& result,
                                               std::string& error) {
    result = Result::Failed;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = storePath(dataDir) + ".lock";
    // flock needs no write access: a lock file this user may only read (or a folder in its
    // place) locks as well. Never blocking: a FIFO there would hang the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot make " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            result = Result::HeldElsewhere;
            error = "the game is already running with the data folder " + dataDir;
        } else {
            error = "cannot lock " + path + ": " + std::strerror(why);
        }
        return nullptr;
    }
    result = Result::Taken;
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    ::close(fd_);
}

}  // namespace engine
