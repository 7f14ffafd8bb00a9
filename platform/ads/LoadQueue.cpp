#include "platform/ads/LoadQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {

namespace {

template <class Time>
struct Job {
    Time due;
    LoadQueue::Work work;
};

// First due first; equal times keep their order.
template <class Time>
typename std::vector<Job<Time>>::iterator nextDue(std::vector<Job<Time>>& jobs) {
    return std::min_element(jobs.begin(), jobs.end(),
                            [](const Job<Time>& a, const Job<Time>& b) { return a.due < b.due; });
}

class SimulatedLoadQueue : public LoadQueue {
  public:
    SimulatedLoadQueue(Post post, Clock now) : post_(std::move(post)), now_(std::move(now)) {}

    void submit(double latencySeconds, Work finished) override {
        jobs_.push_back({now_() + latencySeconds, std::move(finished)});
    }
    void advance() override {
        const double now = now_();
        while (!jobs_.empty()) {
            auto next = nextDue(jobs_);
            if (next->due > now + 1e-9) break;
            Work work = std::move(next->work);
            jobs_.erase(next);
            post_(std::move(work));
        }
    }
    bool waitUntilPosted(double) override { return jobs_.empty(); }

  private:
    Post post_;
    Clock now_;
    std::vector<Job<double>> jobs_;
};

#if FC_THREADS
class WorkerLoadQueue : public LoadQueue {
  public:
    using RealClock = std::chrono::steady_clock;

    explicit WorkerLoadQueue(Post post) : post_(std::move(post)), thread_([this] { run(); }) {}
    ~WorkerLoadQueue() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void submit(double latencySeconds, Work finished) override {
        auto due = RealClock::now() + std::chrono::duration_cast<RealClock::duration>(
                                          std::chrono::duration<double>(latencySeconds));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({due, std::move(finished)});
            ++unposted_;
        }
        wake_.notify_all();
    }
    void advance() override {}
    bool waitUntilPosted(double maxSeconds) override {
        std::unique_lock<std::mutex> lock(mutex_);
        return posted_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                [this] { return unposted_ == 0; });
    }

  private:
    // Nothing thrown may leave the thread (that ends the process): a load that cannot be
    // delivered is dropped with a line, as a real SDK's failed load would be.
    void postSafely(Work work) {
        try {
            post_(std::move(work));
        } catch (const std::exception& e) {
            std::cerr << "ads: a load result was dropped (" << e.what() << ")\n";
        } catch (...) {
            std::cerr << "ads: a load result was dropped (an unknown exception)\n";
        }
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (jobs_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = nextDue(jobs_);
            if (next->due > RealClock::now()) {
                // A copy: the wait reads the time again after waking, and a submit made while
                // it slept may have moved the jobs.
                const RealClock::time_point due = next->due;
                wake_.wait_until(lock, due);
                continue;
            }
            Work work = std::move(next->work);
            jobs_.erase(next);
            lock.unlock();
            postSafely(std::move(work));
            lock.lock();
            --unposted_;
            posted_.notify_all();
        }
    }

    Post post_;
    std::mutex mutex_;
    std::condition_variable wake_, posted_;
    std::vector<Job<RealClock::time_point>> jobs_;
    int unposted_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};
#endif

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): `now` is moved on builds without threads
std::unique_ptr<LoadQueue> makeWorkerLoadQueue(LoadQueue::Post post, LoadQueue::Clock now) {
#if !FC_THREADS
    return makeSimulatedLoadQueue(std::move(post), std::move(now));
#else
    (void)now;
    return std::make_unique<WorkerLoadQueue>(std::move(post));
#endif
}

std::unique_ptr<LoadQueue> makeSimulatedLoadQueue(LoadQueue::Post post, LoadQueue::Clock now) {
    return std::make_unique<SimulatedLoadQueue>(std::move(post), std::move(now));
}

}  // namespace engine::ads
