#include "platform/core/Worker.h"

#if FC_THREADS
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct Worker::Shell {
    struct Entry {
        Clock::time_point due;
        Job job;
    };

    explicit Shell(std::string dropped)
        : dropped_(std::move(dropped)), thread_([this] { loop(); }) {}
    ~Shell() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void add(Clock::time_point due, Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({due, std::move(job)});
            ++unfinished_;
        }
        wake_.notify_all();
    }

    bool waitUntilIdle(double maxSeconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                              [this] { return unfinished_ == 0; });
    }

  private:
    // First due first; equal times keep their order.
    std::vector<Entry>::iterator nextDue() {
        return std::min_element(jobs_.begin(), jobs_.end(),
                                [](const Entry& a, const Entry& b) { return a.due < b.due; });
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (jobs_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = nextDue();
            if (next->due > Clock::now()) {
                // A copy: the wait reads the time again after waking, and a job added while it
                // slept may have moved the others.
                const Clock::time_point due = next->due;
                wake_.wait_until(lock, due);
                continue;
            }
            Job job = std::move(next->job);
            jobs_.erase(next);
            lock.unlock();
            runSafely(job);
            lock.lock();
            --unfinished_;
            idle_.notify_all();
        }
    }

    void runSafely(Job& job) {
        try {
            job();
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("an unknown exception");
        }
    }

    // Written without allocating: memory may be what ran out.
    void report(const char* why) const {
        flockfile(stderr);
        std::fputs(dropped_.c_str(), stderr);
        std::fputs(" (", stderr);
        std::fputs(why, stderr);
        std::fputs(")\n", stderr);
        funlockfile(stderr);
    }

    const std::string dropped_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Entry> jobs_;
    int unfinished_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

Worker::Worker(std::string dropped) : shell_(std::make_unique<Shell>(std::move(dropped))) {}

Worker::~Worker() = default;

void Worker::run(Job job) {
    shell_->add(Clock::now(), std::move(job));
}

void Worker::runAt(Clock::time_point due, Job job) {
    shell_->add(due, std::move(job));
}

bool Worker::waitUntilIdle(double maxSeconds) {
    return shell_->waitUntilIdle(maxSeconds);
}

}  // namespace engine
#endif
