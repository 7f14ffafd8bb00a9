#include "platform/core/Jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

class JobList {
  public:
    JobList(size_t count, const std::function<void(size_t)>& job) : count_(count), job_(job) {}

    // Takes jobs until none is left or one has failed.
    void work() {
        for (size_t i = next_++; i < count_ && !failed_; i = next_++) {
            try {
                job_(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!error_) error_ = std::current_exception();
                failed_ = true;
            }
        }
    }
    void rethrow() const {
        if (error_) std::rethrow_exception(error_);
    }

  private:
    const size_t count_;
    const std::function<void(size_t)>& job_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr error_;
};

}  // namespace

void runJobs(size_t count, size_t workers, const std::function<void(size_t)>& job) {
    JobList jobs(count, job);
#if FC_THREADS
    std::vector<std::thread> threads;
    for (size_t w = 1; w < std::min(workers, count); ++w) {
        try {
            threads.emplace_back([&jobs] { jobs.work(); });
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: the ones started do the work
        }
    }
    jobs.work();
    for (auto& t : threads) t.join();
#else
    (void)workers;
    jobs.work();
#endif
    jobs.rethrow();
}

size_t workersForAllCores() {
#if FC_THREADS
    return std::max(1u, std::thread::hardware_concurrency());
#else
    return 1;
#endif
}

}  // namespace engine
