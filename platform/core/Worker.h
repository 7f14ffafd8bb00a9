#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// One thread of ours that runs jobs one at a time in the order they fall due, for work that must
// not hold up a frame (a request to a server, an ad load's latency). Only where there are threads
// (FC_THREADS): the single-threaded build keeps a path of its own and links no worker.
class Worker {
  public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    // `dropped` starts the line written to standard error when a job throws, e.g.
    // "ads: a load result was dropped": nothing thrown leaves the thread (that ends the process).
    explicit Worker(std::string dropped);
    // Jobs not yet started are dropped; the one running finishes first.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `job` after the ones given before it that are due by now.
    void run(Job job);
    // Runs `job` once `due` has come; jobs due at the same time keep their order.
    void runAt(Clock::time_point due, Job job);
    // Waits at most `maxSeconds` until every job given so far has run; true if so.
    bool waitUntilIdle(double maxSeconds);

  private:
    struct Shell;
    std::unique_ptr<Shell> shell_;
};

}  // namespace engine
