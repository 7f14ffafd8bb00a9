/*
 * Plays a submitted replay again and returns a verdict, with a limit on how many run at once.
 * Verifier::verify waits for a slot, then checks the run in this process or in a spawned one. A
 * spawned worker gets the replay on standard input, runs workerMain and prints its verdict as
 * JSON, which fromJson turns back into a Verdict. The two sides must agree on the JSON keys and on
 * the order: the worker reads all its input before it answers.
 */
#include "server/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/store/AtomicFile.h"

extern char** environ;

namespace server {

namespace {

using replay_check::Verdict;

Verdict failed(int status, std::string why) {
    Verdict v;
    v.status = status;
    v.error = std::move(why);
    return v;
}

// Reads until end of file or until `seconds` of wall time pass (false).
bool readAll(int fd, double seconds, std::string& out) {
    const int ms = static_cast<int>(seconds * 1000);
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        out.append(buf, static_cast<size_t>(n));
        // A worker that keeps printing can't fill the server's memory: past 64 KiB the reading
        // stops.
        if (out.size() > 65536) return true;
    }
}

Verdict fromJson(const std::string& text) {
    // With exceptions off, bad JSON comes back as a discarded value. Missing fields fall back to a
    // refusal with status 500.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return failed(500, "the check's worker answered nothing readable");
    Verdict v;
    v.accepted = j.value("accepted", false);
    v.status = j.value("status", 500);
    v.error = j.value("error", "");
    v.level = j.value("level", 0);
    v.result.completed = j.value("completed", false);
    v.result.score = j.value("score", 0);
    v.result.stars = j.value("stars", 0);
    return v;
}

}  // namespace

Verdict Verifier::verify(const std::string& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Refuses only when the slots and the queue are both full: with 2 workers and a queue of 64,
    // the 67th run at once gets a 503.
    if (running_ >= s_.workers && waiting_ >= s_.queue)
        return failed(503, "the server is checking too many runs; send this one again later");
    ++waiting_;
    freed_.wait(lock, [this] { return running_ < s_.workers; });
    --waiting_;
    ++running_;
    // The replay is played without the lock, or runs could not overlap.
    lock.unlock();
    Verdict v = s_.processes ? runWorker(bytes) : runHere(bytes);
    lock.lock();
    --running_;
    freed_.notify_one();
    return v;
}

Verdict Verifier::runHere(const std::string& bytes) {
    // An exception becomes a verdict here, so verify still gives its slot back.
    try {
        return replay_check::verify(s_.contentDir, bytes, s_.cpuSeconds);
    } catch (const std::exception& e) {
        std::cerr << "fruitcascade-server: a run's check failed: " << e.what() << '\n';
        return failed(500, "the check failed on this run");
    }
}

Verdict Verifier::runWorker(const std::string& bytes) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of workers that other threads start meanwhile; a stray
    // write end there would delay the end of file that this run waits for.
    if (::pipe2(in, O_CLOEXEC) != 0) return failed(503, "no pipe for the check's worker");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return failed(503, "no pipe for the check's worker");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as descriptors 0 and 1 don't carry close-on-exec, so they alone of the pipes
    // reach the worker.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string cpu = std::to_string(s_.cpuSeconds);
    const char* argv[] = {s_.self.c_str(), "--verify",  "--content", s_.contentDir.c_str(),
                          "--cpu",         cpu.c_str(), nullptr};
    // The worker takes SIGTERM as any process does (the server's threads have it blocked).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, s_.self.c_str(), &actions, &attr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]), ::close(out[0]);
        return failed(503, "cannot start the check's worker");
    }
    // The whole replay goes in first; closing the pipe then gives the worker its end of file.
    engine::writeAll(in[1], bytes);
    ::close(in[1]);
    std::string answer;
    // Wall time beyond the CPU budget: a worker starved by a loaded machine still ends.
    const bool ended = readAll(out[0], s_.cpuSeconds * 4 + 10, answer);
    ::close(out[0]);
    // With 2 CPU seconds the wait above is 2 * 4 + 10 = 18 seconds.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    // Collects the worker in every case, killed or not, so no zombie stays behind.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGXCPU comes from the soft CPU limit, SIGKILL from the hard one or the timeout above; each
    // is reported as a run too long to check, not as a server error.
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
        return failed(422, "the replay needs more than " + cpu + " s of CPU to play");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed(500, "the check's worker failed");
    return fromJson(answer);
}

int Verifier::workerMain(const std::string& contentDir, double cpuSeconds) {
    // The kernel's backstop for the check's own budget: a second more, then SIGXCPU.
    const rlim_t cpu = static_cast<rlim_t>(std::ceil(cpuSeconds)) + 1;
    // For a budget of 2 seconds the soft limit is 3 and the hard limit 4, so the check's own
    // budget runs out first.
    rlimit limit{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &limit);
    std::string bytes;
    char buf[4096];
    while (bytes.size() <= engine::replay::kMaxBytes && std::cin.read(buf, sizeof buf),
           std::cin.gcount() > 0)
        bytes.append(buf, static_cast<size_t>(std::cin.gcount()));
    // An exception is not caught here: it aborts the worker, and runWorker reports that as a 500.
    Verdict v = replay_check::verify(contentDir, bytes, cpuSeconds);
    nlohmann::json j = {{"accepted", v.accepted},
                        {"status", v.status},
                        {"error", v.error},
                        {"level", v.level},
                        {"completed", v.result.completed},
                        {"score", v.result.score},
                        {"stars", v.result.stars}};
    // Standard output is the answer channel, and the parent parses all of it as one JSON object.
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace server
