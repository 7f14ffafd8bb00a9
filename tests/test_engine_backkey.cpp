#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/BackKey.h"

namespace {

class Answers : public engine::Behaviour {};

struct Answerer {
    const char* name;
    int layer;
    bool acts;  // false: cannot act now and lets the press pass
    bool shown;
};

struct Route {
    const char* name;
    std::vector<Answerer> answers;  // in the order they are added
    std::vector<std::string> asked;
    bool taken;
};

class BackKeyRouting : public EngineFixture {};

TEST_F(BackKeyRouting, ThePressGoesToTheTopmostShownAnswerThatActsAndNoFurther) {
    const std::vector<Route> cases = {
        {"nothing answers", {}, {}, false},
        {"higher layer first", {{"panel", 10, true, true}, {"ad", 100, true, true}}, {"ad"}, true},
        {"newest first within a layer",
         {{"old", 10, true, true}, {"new", 10, true, true}},
         {"new"},
         true},
        {"one that cannot act lets it pass",
         {{"panel", 10, true, true}, {"ad", 100, false, true}},
         {"ad", "panel"},
         true},
        {"a hidden one is not asked",
         {{"panel", 10, true, true}, {"ad", 100, true, false}},
         {"panel"},
         true},
        {"none acts", {{"panel", 10, false, true}}, {"panel"}, false},
    };
    for (const Route& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BackKeyRoute route;
        std::vector<std::string> asked;
        std::vector<engine::GameObject*> objects;
        for (const Answerer& a : c.answers) {
            engine::GameObject& o = engine.CreateObject(a.name);
            o.SetActive(a.shown);
            objects.push_back(&o);
            route.add(o.AddComponent<Answers>(), a.layer, [&asked, a] {
                asked.push_back(a.name);
                return a.acts;
            });
        }
        engine.input().backKey();
        route.route(engine.input());
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(engine.input().backThisFrame(), !c.taken);
        engine.input().beginFrame();
        route.route(engine.input());
        EXPECT_EQ(asked, c.asked) << "no press, nobody asked";
        for (auto* o : objects) engine.DestroyImmediate(*o);
    }
}

TEST_F(BackKeyRouting, AnAnswerEndsWithItsOwnerAndATakenPressReachesNoBehaviour) {
    struct Reads : engine::Behaviour {
        int seen = 0;
        void Update() override { seen += engine::Input::GetBackKeyDown(); }
    };
    auto& reader = engine.CreateObject("Reader").AddComponent<Reads>();
    engine::GameObject& top = engine.CreateObject("Top");
    int answered = 0;
    engine::Input::AnswerBackKey(top.AddComponent<Answers>(), 10, [&answered] {
        ++answered;
        return true;
    });
    engine.input().backKey();
    frames(1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(reader.seen, 0);
    engine.Destroy(top);
    frames(1);
    engine.input().backKey();
    frames(1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(reader.seen, 1);
}

}  // namespace
