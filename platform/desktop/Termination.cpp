#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/Backend.h"

namespace engine {

namespace {

std::atomic<int> terminatedBy{0};

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// The first signal asks the frames to end as a quit does; a second one, for a run that does not
// end, ends the process at once.
void waitForSignals(sigset_t set) {
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        if (terminatedBy.exchange(sig) != 0) std::_Exit(128 + sig);
        wakeFrames();
    }
}

}  // namespace

// A signal handler cannot wake a window that rests in SDL's wait (the wait retries when a signal
// interrupts it, and the signal may land on any thread), so the signals are blocked in every
// thread and one thread of ours takes them. Threads started later inherit the block.
void watchTermination() {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) return;
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(waitForSignals, set).detach();
}

int terminationSignal() {
    return terminatedBy.load();
}

}  // namespace engine
