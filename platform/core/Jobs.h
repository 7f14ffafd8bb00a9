#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Runs `job(i)` for every i in [0, count) on up to `workers` threads, this one among them, each
// job once on one thread, and returns when all are done. Where there are no threads (FC_THREADS
// off: the web) the jobs run one after another on this thread. A job that throws stops the
// others from starting new jobs; its exception is thrown here once every thread has stopped.
void runJobs(size_t count, size_t workers, const std::function<void(size_t)>& job);
// Workers for runJobs that keep every core busy: one a core, one where there are no threads.
size_t workersForAllCores();

}  // namespace engine
