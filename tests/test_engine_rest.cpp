#include <cmath>
#include <functional>
#include <string>

#include "tests/EngineFixture.h"
#include "tests/LevelWorld.h"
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

TEST_F(Resting, AWakeUpLastsOneStepAClockReadTheSceneAndPostingWakesTheHost) {
    engine.wakeAt(engine.unscaledTime() + 0.5);
    (void)LocalTime::second();
    frames(1);
    EXPECT_LE(engine.secondsToNextStep(), 1.0) << "the scene watches the clock's ticks";
    engine.LoadScene("T");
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

// A level stepped as a still window steps it counts its clock as one stepped every frame does:
// a burst of frames at the frame rate after each change on screen (the timer's text), then
// rests as the host takes them.
TEST_F(LevelRest, ALevelSteppedOnlyWhenDueEndsOnTime) {
    engine.clock().advance(0.3);
    attach();
    frames(1);
    const double first = engine.time();
    std::string shown = txtTimer->text;
    int steps = 0, still = 0;
    while (!GameControll::isGameOver() && engine.time() < 70) {
        const int rest = still > 6 ? engine.restMilliseconds() : 0;
        ASSERT_LE(rest, 1500) << "no longer than the board's own check waits";
        engine.step(rest > 0 ? rest / 1000.0 : 1.0 / 60);
        still = txtTimer->text == shown ? still + 1 : 0;
        shown = txtTimer->text;
        ++steps;
    }
    ASSERT_TRUE(GameControll::isGameOver());
    EXPECT_GE(engine.time() - first, 60.2 - 1e-6);
    EXPECT_LE(engine.time() - first, 61.2 + 0.1 + 1e-6);
    EXPECT_EQ(shown, "0");
    // Each second: the burst after the timer's change, and a few rests.
    EXPECT_LT(steps, 61 * 10) << "the waking steps do not pile up";
}

class LevelStartRest : public LevelWorld {};

// The count before the board runs in Update: a still window must still wake for each number.
TEST_F(LevelStartRest, TheCountBeforeTheBoardGoesOnInAStillWindow) {
    openLevel();
    std::string shown = textAt("Canvas/txtStart");
    int still = 0;
    while (!board() && engine.unscaledTime() < 20) {
        const int rest = still > 6 ? engine.restMilliseconds() : 0;
        ASSERT_LE(rest, 1500) << "at " << engine.unscaledTime() << " s, showing " << shown;
        engine.step(rest > 0 ? rest / 1000.0 : 1.0 / 60);
        still = textAt("Canvas/txtStart") == shown ? still + 1 : 0;
        shown = textAt("Canvas/txtStart");
    }
    ASSERT_TRUE(board());
    // 1.45 s before the count, six seconds of it; the rests before the count and before its
    // end each end up to a quarter second late.
    EXPECT_GE(engine.unscaledTime(), 7.45 - 1e-6);
    EXPECT_LE(engine.unscaledTime(), 7.45 + 0.5 + 1.0 / 60 + 1e-6);
}
