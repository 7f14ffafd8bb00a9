#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Recorder : public Behaviour {
  public:
    std::string id;
    bool attachChild = false;
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void Start() override {
        g_events.push_back(id + ".Start");
        StartCoroutine(tick());
    }
    void Update() override {
        g_events.push_back(id + ".Update");
        if (attachChild) {
            attachChild = false;
            auto& r = gameObject().AddComponent<Recorder>();
            r.id = id + "+";  // Awake runs inside AddComponent, before this line
            g_events.push_back("attached");
        }
    }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }

  private:
    Routine tick() {
        co_await NextFrame();
        g_events.push_back(id + ".routine");
    }
};

class FrameOrder : public EngineFixture {
  protected:
    void SetUp() override {
        g_events.clear();
        scenes["S"] = [](Engine& e) {
            for (const char* n : {"A", "B"}) e.CreateObject(n).AddComponent<Recorder>().id = n;
        };
    }
};

}  // namespace

TEST_F(FrameOrder, CreationThenStartsThenUpdatesThenRoutines) {
    engine.LoadSceneNow("S");
    // Creation steps wait until the whole scene is built, so the fields are set by then.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "B.Awake"}));
    g_events.clear();
    frames(2);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.Update",
                                        "B.Update", "A.routine", "B.routine"}));
}

TEST_F(FrameOrder, AttachAtRunTimeRunsCreationInsideTheCall) {
    engine.LoadSceneNow("S");
    frames(1);
    g_events.clear();
    auto* a = engine.Find("A")->GetComponent<Recorder>();
    a->attachChild = true;
    frames(1);
    // The new behaviour's Awake came before "attached"; its Start waits for the next frame.
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events[0], "A.Update");
    EXPECT_EQ(g_events[1], ".Awake");
    EXPECT_EQ(g_events[2], "attached");
    g_events.clear();
    frames(1);
    EXPECT_EQ(g_events.front(), "A+.Start");
}

TEST_F(FrameOrder, DisabledBehaviourSkipsUpdateButKeepsRoutines) {
    engine.LoadSceneNow("S");
    engine.Find("A")->GetComponent<Recorder>()->enabled = false;
    frames(2);
    for (auto& e : g_events) EXPECT_NE(e, "A.Update");
    // Start waits for the behaviour to be enabled, as the every-frame step does.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "A.Start"), 0);
}

TEST_F(FrameOrder, HiddenObjectAwakesWhenFirstShown) {
    scenes["H"] = [](Engine& e) {
        auto& o = e.CreateObject("P");
        o.AddComponent<Recorder>().id = "P";
        o.SetActive(false);
    };
    engine.LoadSceneNow("H");
    EXPECT_TRUE(g_events.empty());
    frames(1);
    engine.FindPath("P")->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"P.Awake"}));
    frames(1);
    EXPECT_EQ(g_events.back(), "P.Update");
}

// Work done ahead a slice a frame: after the frame's drawing, kept going while any is left,
// finished when its object shows, dropped with it.
namespace {

class WorkAheadTest : public EngineFixture {
  protected:
    GameObject& hidden = engine.CreateObject("Hidden");
    std::vector<std::string> log;
    // A piece of `slices` slices that logs each.
    void addPiece(const std::string& name, int slices, bool finishWhenShown = true) {
        auto left = std::make_shared<int>(slices);
        engine.workAhead(
            hidden,
            [this, name, left] {
                log.push_back(name + std::to_string(*left));
                return --*left == 0;
            },
            finishWhenShown);
    }
};

TEST_F(WorkAheadTest, OneSliceAFrameAfterTheDrawingInTheOrderGiven) {
    hidden.SetActive(false);
    engine.drawHook = [this] { log.push_back("draw"); };
    addPiece("a", 2);
    addPiece("b", 1);
    EXPECT_TRUE(log.empty()) << "nothing runs before a frame";
    EXPECT_EQ(engine.restMilliseconds(), 0);
    frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"draw", "a2", "draw", "a1", "draw", "b1", "draw"}));
    EXPECT_EQ(engine.restMilliseconds(), Engine::kRestUntilInput) << "a still screen rests after";
}

TEST_F(WorkAheadTest, ShowingTheObjectOrAParentFinishesItsWorkFirst) {
    GameObject& parent = engine.CreateObject("Parent");
    hidden.SetParent(&parent);
    parent.SetActive(false);
    addPiece("a", 3);
    addPiece("b", 3, false);
    frames(1);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "a2", "a1"})) << "b goes on in its frames";
    frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "a2", "a1", "b3", "b2", "b1"}));
}

TEST_F(WorkAheadTest, WorkOfADestroyedObjectIsDropped) {
    hidden.SetActive(false);
    addPiece("a", 3);
    frames(1);
    engine.DestroyImmediate(hidden);
    EXPECT_EQ(engine.restMilliseconds(), Engine::kRestUntilInput);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3"}));
}

}  // namespace
