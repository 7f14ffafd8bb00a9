#pragma once
#include <functional>
#include <memory>

namespace engine::ads {

// Finishes ad loads after their latency by handing each one to `post`, which queues it for the
// main thread. Either on a worker thread (as a network SDK does) or on simulated time.
class LoadQueue {
  public:
    using Work = std::function<void()>;
    using Post = std::function<void(Work)>;
    using Clock = std::function<double()>;  // simulated seconds
    virtual ~LoadQueue() = default;
    virtual void submit(double latencySeconds, Work finished) = 0;
    // Simulated time: posts what is due now. The worker thread needs no help.
    virtual void advance() = 0;
    // Waits at most `maxSeconds` until every submitted load has been posted; true if so.
    virtual bool waitUntilPosted(double maxSeconds) = 0;
};

// A worker thread and real time. Without threads (the single-threaded web build) this gives the
// simulated-time queue.
std::unique_ptr<LoadQueue> makeWorkerLoadQueue(LoadQueue::Post post, LoadQueue::Clock now);
std::unique_ptr<LoadQueue> makeSimulatedLoadQueue(LoadQueue::Post post, LoadQueue::Clock now);

}  // namespace engine::ads
