/*
 * Checks when coroutines started on a behaviour resume, in what order, and when they are dropped.
 * Waiter's routines wait and then add a Stamp with the current frame number to the shared g_log,
 * which the cases compare with what they expect. SetUp clears that log, loads a scene with one
 * Waiter and runs frame 1, so the next frame a case steps is frame 2.
 */
#include <string>
#include <vector>

#include "tests/EngineFixture.h"

using namespace engine;

namespace {

struct Stamp {
    std::string what;
    long long frame;
};
std::vector<Stamp> g_log;

class Waiter : public Behaviour {
  public:
    Routine waitSeconds(std::string tag, double s) {
        co_await WaitForSeconds(s);
        g_log.push_back({tag, Engine::current().frameCount()});
    }
    Routine twoSteps() {
        co_await WaitForSeconds(0.1);
        g_log.push_back({"step1", Engine::current().frameCount()});
        co_await WaitForSeconds(0.1);
        g_log.push_back({"step2", Engine::current().frameCount()});
    }
    Routine endOfFrame() {
        co_await WaitForEndOfFrame();
        g_log.push_back({"end", Engine::current().frameCount()});
    }
};

class Routines : public EngineFixture {
  protected:
    Waiter* w = nullptr;
    void SetUp() override {
        g_log.clear();
        scenes["S"] = [](Engine& e) { e.CreateObject("W").AddComponent<Waiter>(); };
        engine.LoadSceneNow("S");
        frames(1);  // frame 1
        w = engine.Find("W")->GetComponent<Waiter>();
    }
};

}  // namespace

TEST_F(Routines, WaitsResumeOnTheRightFrame) {
    struct Case {
        double seconds;
        // A wait ends seconds * 60 frames after frame 1: 0.5 gives 1 + 30 = 31 and 1.45 gives 1 +
        // 87 = 88. A wait of zero still takes one frame.
        long long frame;  // started in frame 1 at 60 fps
    } cases[] = {{0, 2}, {1.0 / 60, 2}, {0.5, 31}, {1.45, 88}, {1.5, 91}};
    for (auto& c : cases) w->StartCoroutine(w->waitSeconds(std::to_string(c.seconds), c.seconds));
    frames(100);
    ASSERT_EQ(g_log.size(), std::size(cases));
    // Entries are matched by position, so the cases must stay sorted by wait; the first two share
    // frame 2 and keep their start order.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(g_log[i].what, std::to_string(cases[i].seconds));
        EXPECT_EQ(g_log[i].frame, cases[i].frame) << "wait " << cases[i].seconds;
    }
}

TEST_F(Routines, ResumeInStartOrderAndChainWaits) {
    w->StartCoroutine(w->waitSeconds("b", 0.2));
    w->StartCoroutine(w->twoSteps());
    w->StartCoroutine(w->waitSeconds("c", 0.2));
    frames(20);
    std::vector<std::string> order;
    for (auto& s : g_log) order.push_back(s.what);
    // step2 and the two 0.2 s waits end in the same frame: start order decides.
    EXPECT_EQ(order, (std::vector<std::string>{"step1", "b", "step2", "c"}));
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrame) {
    w->StartCoroutine(w->endOfFrame());
    frames(1);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].frame, 2);
}

TEST_F(Routines, HidingOrDestroyingTheOwnerEndsItsRoutines) {
    w->StartCoroutine(w->waitSeconds("hidden", 0.1));
    engine.Find("W")->SetActive(false);
    frames(3);
    // Find skips hidden objects, so W has to be reached by its path.
    engine.FindPath("W")->SetActive(true);
    frames(20);
    EXPECT_TRUE(g_log.empty());  // shown again, the routine stays gone

    w->StartCoroutine(w->waitSeconds("destroyed", 0.1));
    engine.Destroy(*engine.Find("W"));
    frames(20);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, NinetyWaitingAtOnceEachResumeOnce) {
    // One routine starts in each of frames 1 to 90. A wait of 1.5 s is 90 frames, so the first
    // resumes in frame 91, when all have started, and the last in frame 180.
    for (int i = 0; i < 90; ++i) {
        if (i) frames(1);
        w->StartCoroutine(w->waitSeconds("r", 1.5));
    }
    EXPECT_EQ(engine.routineCount(), 90u);
    frames(90);
    EXPECT_EQ(g_log.size(), 90u);
    EXPECT_EQ(engine.routineCount(), 0u);
}
