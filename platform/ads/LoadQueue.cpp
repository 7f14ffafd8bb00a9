#include "platform/ads/LoadQueue.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Worker.h"

namespace engine::ads {

namespace {

struct Job {
    double due;  // simulated seconds
    LoadQueue::Work work;
};

// First due first; equal times keep their order.
std::vector<Job>::iterator nextDue(std::vector<Job>& jobs) {
    return std::min_element(jobs.begin(), jobs.end(),
                            [](const Job& a, const Job& b) { return a.due < b.due; });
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
    std::vector<Job> jobs_;
};

#if FC_THREADS
class WorkerLoadQueue : public LoadQueue {
  public:
    explicit WorkerLoadQueue(Post post) : post_(std::move(post)) {}

    // A load that cannot be delivered is dropped with a line, as a real SDK's failed load would be.
    void submit(double latencySeconds, Work finished) override {
        const auto due = Worker::Clock::now() + std::chrono::duration_cast<Worker::Clock::duration>(
                                                    std::chrono::duration<double>(latencySeconds));
        worker_.runAt(
            due, [this, finished = std::move(finished)]() mutable { post_(std::move(finished)); });
    }
    void advance() override {}
    bool waitUntilPosted(double maxSeconds) override { return worker_.waitUntilIdle(maxSeconds); }

  private:
    Post post_;
    Worker worker_{"ads: a load result was dropped"};  // last: stops before the rest goes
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
