// Preloaded into the game by the crash trials. Counts the writes and syncs that reach files in
// FC_TRIAL_DIR (the store and its journal); with FC_TRIAL_KILL_AT=K the process kills itself
// just before the K-th. With FC_TRIAL_SNAPSHOTS=DIR it copies the store there each time a
// commit ends (its journal is deleted), so a run without a kill lists every state it passes
// through. FC_TRIAL_COUNT=FILE receives the number of calls counted when the process exits.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> counted{0};
std::atomic<int> snapshots{0};

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

template <class Fn>
Fn real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

bool inTrialDir(const std::string& path) {
    const char* dir = env("FC_TRIAL_DIR");
    return dir && path.rfind(dir, 0) == 0;
}

bool ours(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return inTrialDir(target);
}

void count(int fd) {
    if (!ours(fd)) return;
    const long k = ++counted;
    const char* at = env("FC_TRIAL_KILL_AT");
    if (at && std::atol(at) == k) ::kill(::getpid(), SIGKILL);
}

void copyFile(const std::string& from, const std::string& to) {
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const auto realWrite = real<WriteFn>("write");
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[65536];
    for (ssize_t n; out >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;)
        realWrite(out, buffer, static_cast<size_t>(n));
    ::close(in);
    if (out >= 0) ::close(out);
}

void snapshot(const std::string& journal) {
    const char* dir = env("FC_TRIAL_SNAPSHOTS");
    const std::string suffix = "-journal";
    if (!dir || !inTrialDir(journal) || journal.size() < suffix.size() ||
        journal.compare(journal.size() - suffix.size(), suffix.size(), suffix) != 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/%06d", ++snapshots);
    copyFile(journal.substr(0, journal.size() - suffix.size()), dir + std::string(name));
}

__attribute__((destructor)) void reportCount() {
    if (const char* file = env("FC_TRIAL_COUNT")) {
        if (FILE* f = std::fopen(file, "w")) {
            std::fprintf(f, "%ld\n", counted.load());
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    count(fd);
    return next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    count(fd);
    return next(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    count(fd);
    return next(fd, buf, n, at);
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    count(fd);
    return next(fd);
}

int fdatasync(int fd) {
    static const auto next = real<int (*)(int)>("fdatasync");
    count(fd);
    return next(fd);
}

int unlink(const char* path) {
    static const auto next = real<int (*)(const char*)>("unlink");
    const int rc = next(path);
    if (rc == 0) snapshot(path);
    return rc;
}

}  // extern "C"
