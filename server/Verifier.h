#pragma once
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/ReplayCheck.h"

namespace server {

// Plays submitted runs again, at most `workers` at once, each within a CPU budget: on the
// calling thread in a fresh engine (each engine is a whole game of its own), or with
// `processes` in a worker process of this binary (`--verify`) a run, where the kernel enforces
// the budget too and a run that crashed the game would take only its worker with it.
class Verifier {
  public:
    struct Settings {
        std::string self;  // this binary
        std::string contentDir;
        int workers = 2;
        int queue = 64;          // runs that may wait for a worker; more are refused (503)
        double cpuSeconds = 2;   // per run
        bool processes = false;  // a worker process a run instead of a thread
    };
    explicit Verifier(Settings s) : s_(std::move(s)) {}
    replay_check::Verdict verify(const std::string& bytes);

    // The worker's side: reads a replay on standard input, writes the verdict as JSON.
    static int workerMain(const std::string& contentDir, double cpuSeconds);

  private:
    replay_check::Verdict runWorker(const std::string& bytes);
    replay_check::Verdict runHere(const std::string& bytes);
    Settings s_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0, waiting_ = 0;
};

}  // namespace server
