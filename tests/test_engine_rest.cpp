#include <cmath>
#include <functional>
#include <string>

#include "tests/EngineFixture.h"
#include "tests/MapWorld.h"
#include "tests/test_board_world.h"

using namespace engine;

namespace {

class Sleeper : public Behaviour {
  public:
    Routine sleep(double s) { co_await WaitForSeconds(s); }
    Routine everyFrame() {
        for (;;) co_await WaitForEndOfFrame();
    }
};

class Resting : public EngineFixture {
  protected:
    Sleeper* s = nullptr;
    void SetUp() override {
        engine.clock().simulate(0);
        scenes["S"] = [](Engine& e) { e.CreateObject("S").AddComponent<Sleeper>(); };
        scenes["T"] = [](Engine&) {};
        engine.LoadScene("S");  // also drops any load a case left pending
        frames(2);              // built at the end of one, started in the next
        s = engine.Find("S")->GetComponent<Sleeper>();
    }
};

}  // namespace

// What a still screen waits for: each case sets one thing up in the frame after the first.
TEST_F(Resting, TheRestEndsAtTheEarliestWorkDue) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Sleeper&)> setUp;
        double rest;
    } cases[] = {
        {"nothing", [](Engine&, Sleeper&) {}, Engine::kNever},
        {"a routine waiting frames", [](Engine&, Sleeper& w) { w.StartCoroutine(w.everyFrame()); },
         Engine::kNever},
        {"a timed routine", [](Engine&, Sleeper& w) { w.StartCoroutine(w.sleep(2)); }, 2},
        {"the earlier of two",
         [](Engine&, Sleeper& w) {
             w.StartCoroutine(w.sleep(3));
             w.StartCoroutine(w.sleep(0.5));
         },
         0.5},
        {"half-speed time",
         [](Engine& e, Sleeper& w) {
             e.timeScale = 0.5f;
             w.StartCoroutine(w.sleep(2));
         },
         4},
        {"stopped time",
         [](Engine& e, Sleeper& w) {
             e.timeScale = 0;
             w.StartCoroutine(w.sleep(2));
         },
         Engine::kNever},
        {"a delayed destruction", [](Engine& e, Sleeper& w) { e.Destroy(w.gameObject(), 1.5); },
         1.5},
        {"a background load", [](Engine& e, Sleeper&) { e.LoadSceneAsync("T"); },
         Engine::kBackgroundLoadSeconds},
        {"a scene load", [](Engine& e, Sleeper&) { e.LoadScene("T"); }, 0},
        {"posted work", [](Engine& e, Sleeper&) { e.post([] {}); }, 0},
        {"a wake-up asked for", [](Engine& e, Sleeper&) { e.wakeAt(e.unscaledTime() + 0.7); }, 0.7},
        {"a clock second read, 0.25 s into it",
         [](Engine& e, Sleeper&) {
             // The clock has moved with every step of the fixture so far.
             e.clock().advance(std::ceil(e.unscaledTime()) - e.unscaledTime() + 0.25);
             (void)LocalTime::second();
         },
         0.75},
        {"a clock hour read", [](Engine&, Sleeper&) { (void)LocalTime::hour(); }, Engine::kNever},
        {"a behaviour not started yet",
         [](Engine& e, Sleeper&) { e.CreateObject("New").AddComponent<Sleeper>(); }, 0},
    };
    for (auto& c : cases) {
        SetUp();
        c.setUp(engine, *s);
        const double rest = engine.secondsToNextStep();
        if (std::isinf(c.rest))
            EXPECT_TRUE(std::isinf(rest)) << c.what << ": " << rest;
        else
            EXPECT_NEAR(rest, c.rest, 1e-6) << c.what;
        engine.timeScale = 1;
    }
}

TEST_F(Resting, AskedWakeUpsAndClockReadsLastOneStepAndPostingWakesTheHost) {
    engine.wakeAt(engine.unscaledTime() + 0.5);
    (void)LocalTime::second();
    frames(1);
    EXPECT_TRUE(std::isinf(engine.secondsToNextStep())) << "nobody asked again";
    int wakes = 0;
    engine.wakeHook = [&wakes] { ++wakes; };
    engine.post([] {});
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(engine.secondsToNextStep(), 0);
    frames(1);
    EXPECT_TRUE(std::isinf(engine.secondsToNextStep())) << "the posted work has run";
}

TEST_F(Resting, ARestEndsWhereTheTimedRoutineIsDue) {
    s->StartCoroutine(s->sleep(1.5));
    frames(1);  // the routine's own frame does not count as its wait
    const double rest = engine.secondsToNextStep();
    engine.step(rest);
    EXPECT_EQ(engine.routineCount(), 0u) << "resumed in the one step after the rest";
}

class MenuRest : public MapWorld {};

TEST_F(MenuRest, AStillMainMenuHasNothingDue) {
    openMenu();
    frames(600);  // the loading screen's routines are over
    EXPECT_TRUE(std::isinf(engine.secondsToNextStep())) << engine.secondsToNextStep();
}

class LevelRest : public BoardWorld {};

// A level stepped only when its rest is over (a frame at the frame rate when it has none)
// counts its clock as one stepped every frame does: the rest is at most the next clock tick.
TEST_F(LevelRest, ALevelSteppedOnlyWhenDueEndsOnTime) {
    engine.clock().advance(0.3);
    attach();
    frames(1);
    const double first = engine.time();
    int steps = 0;
    while (!GameControll::isGameOver && engine.time() < 70) {
        const double rest = engine.secondsToNextStep();
        ASSERT_LE(rest, 1.0 + 1e-6);
        engine.step(rest > 0 ? rest : 1.0 / 60);
        ++steps;
    }
    ASSERT_TRUE(GameControll::isGameOver);
    EXPECT_GE(engine.time() - first, 60.2 - 1e-6);
    EXPECT_LE(engine.time() - first, 61.2 + 1.0 / 60 + 1e-6);
    EXPECT_EQ(txtTimer->text, "0");
    EXPECT_LT(steps, 60 * 4) << "a few steps a second, not every frame";
}
