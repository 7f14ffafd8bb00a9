#include <gtest/gtest.h>

#if FC_THREADS
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Worker.h"

namespace {

using engine::Worker;
using std::chrono::hours;

// Holds the worker in its first job until opened, so that the jobs given meanwhile are all
// waiting when it picks the next one: the order it picks is then the worker's alone.
class Gate {
  public:
    void wait() {
        std::unique_lock<std::mutex> lock(m_);
        open_.wait(lock, [this] { return opened_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_);
            opened_ = true;
        }
        open_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable open_;
    bool opened_ = false;
};

// Runs on the worker only, one job at a time: no lock needed, and waitUntilIdle orders the read.
std::string order;

TEST(Worker, RunsJobsInTheOrderTheyFallDueAndEqualTimesInTheOrderGiven) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> jobs;  // seconds before now it is due, and its name
        const char* ran;
    } cases[] = {
        {"given in due order", {{3, 'a'}, {2, 'b'}, {1, 'c'}}, "abc"},
        {"given in reverse", {{1, 'c'}, {2, 'b'}, {3, 'a'}}, "abc"},
        {"equal times", {{2, 'x'}, {5, 'a'}, {2, 'y'}, {2, 'z'}}, "axyz"},
        {"now after the past", {{0, 'n'}, {4, 'a'}, {0, 'm'}}, "anm"},
    };
    for (const Case& c : cases) {
        order.clear();
        Gate gate;
        Worker worker("test: a job was dropped");
        worker.run([&gate] { gate.wait(); });
        const auto now = Worker::Clock::now();
        for (auto [before, name] : c.jobs) {
            if (before == 0)
                worker.run([name = name] { order += name; });
            else
                worker.runAt(now - std::chrono::seconds(before), [name = name] { order += name; });
        }
        gate.open();
        ASSERT_TRUE(worker.waitUntilIdle(60)) << c.name;
        EXPECT_EQ(order, c.ran) << c.name;
    }
}

// A job due later holds up none due now, and going away drops it without waiting for it.
TEST(Worker, AJobDueLaterWaitsAloneAndIsDroppedWhenTheWorkerGoes) {
    bool late = false, now = false;
    {
        Worker worker("test: a job was dropped");
        worker.runAt(Worker::Clock::now() + hours(1), [&late] { late = true; });
        Gate done;
        worker.run([&] {
            now = true;
            done.open();
        });
        done.wait();
        EXPECT_FALSE(worker.waitUntilIdle(0)) << "the late job is still to run";
    }
    EXPECT_TRUE(now);
    EXPECT_FALSE(late);
}

// Whatever a job throws is written as one line with the worker's words, and the jobs after it
// run: escaping the thread would end the process.
TEST(Worker, AJobThatThrowsIsReportedAndTheWorkerGoesOn) {
    struct Case {
        void (*raise)();
        const char* said;
    } cases[] = {
        {[] { throw std::runtime_error("queue closed"); }, "(queue closed)"},
        {[] { throw std::bad_alloc(); }, "(std::bad_alloc)"},
        {[] { throw 42; }, "(an unknown exception)"},
    };
    for (const Case& c : cases) {
        order.clear();
        testing::internal::CaptureStderr();
        {
            Worker worker("test: a job was dropped");
            worker.run([] { order += 'a'; });
            worker.run(c.raise);
            worker.run([] { order += 'b'; });
            EXPECT_TRUE(worker.waitUntilIdle(60)) << c.said;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(order, "ab") << c.said;
        EXPECT_EQ(err, std::string("test: a job was dropped ") + c.said + "\n");
    }
}

// A job may give the worker more work (an answer that asks again).
TEST(Worker, AJobCanGiveTheWorkerMoreJobs) {
    order.clear();
    Worker worker("test: a job was dropped");
    worker.run([&worker] {
        order += 'a';
        worker.run([] { order += 'b'; });
    });
    // Idle only once both have run: the second is counted before the first ends.
    EXPECT_TRUE(worker.waitUntilIdle(60));
    EXPECT_EQ(order, "ab");
}

}  // namespace
#endif
