/*
 * Checks the life of game objects in the engine: references, destruction, finding by name and
 * path, scene changes, parent transforms and component look-ups. SetUp registers the scenes One
 * and Two and loads One at once, so each case starts with A and its Child, plus Keeper, which is
 * marked to survive scene loads. Mortal adds its object's name to the shared g_destroyed when it
 * is destroyed, which lets a case check both that it happened and in what order. That list is
 * global and outlives a fixture, so SetUp has to clear it first.
 */
#include <string>
#include <vector>

#include "tests/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_destroyed;

class Mortal : public Behaviour {
  public:
    void OnDestroy() override { g_destroyed.push_back(gameObject().name); }
};

class Objects : public EngineFixture {
  protected:
    void SetUp() override {
        g_destroyed.clear();
        scenes["One"] = [](Engine& e) {
            auto& a = e.CreateObject("A");
            a.AddComponent<Mortal>();
            auto& child = e.CreateObject("Child");
            child.SetParent(&a);
            child.AddComponent<Mortal>();
            auto& keeper = e.CreateObject("Keeper");
            keeper.AddComponent<Mortal>();
            e.DontDestroyOnLoad(keeper);
        };
        scenes["Two"] = [](Engine& e) { e.CreateObject("B"); };
        engine.LoadSceneNow("One");
    }
};

}  // namespace

TEST_F(Objects, RefsReadEmptyOnceTheTargetIsDestroyed) {
    GameObject* a = engine.Find("A");
    Ref<GameObject> ra = a->ref();
    Ref<Mortal> rm = a->GetComponent<Mortal>()->ref<Mortal>();
    Ref<GameObject> rc = engine.FindPath("A/Child")->ref();
    engine.Destroy(*a);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rm);
    EXPECT_FALSE(rc);  // children go with their parent
    // The child's OnDestroy runs before its parent's, so the order of the names matters here.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Child", "A"}));
    frames(1);  // the memory is gone now; the refs still read empty (checked by ASan)
    EXPECT_TRUE(ra == nullptr);
}

TEST_F(Objects, DelayedDestroyHappensOnGameTime) {
    engine.Destroy(*engine.Find("A"), 0.3);
    until(0.28);  // the frame at 0.2833 s
    EXPECT_NE(engine.Find("A"), nullptr);
    // At 60 frames a second the first frame past 0.31 s is at 0.3167 s, beyond the 0.3 s asked
    // for.
    until(0.31);
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(Objects, DestroyImmediateIsAtOnce) {
    Ref<GameObject> a = engine.Find("A")->ref();
    engine.DestroyImmediate(*a);
    EXPECT_FALSE(a);
    // A and its Child, both gone without a frame having run.
    EXPECT_EQ(g_destroyed.size(), 2u);
}

TEST_F(Objects, FindByNameSkipsHiddenAndFindPathDoesNot) {
    engine.FindPath("A/Child")->SetActive(false);
    EXPECT_EQ(engine.Find("Child"), nullptr);
    EXPECT_NE(engine.FindPath("A/Child"), nullptr);
    // A path may also begin with the name of the scene.
    EXPECT_NE(engine.FindPath("One/A/Child"), nullptr);
    EXPECT_EQ(engine.FindPath("A/Nope"), nullptr);
}

TEST_F(Objects, SceneLoadAtOnceReplacesAtTheEndOfTheFrameKeepingSurvivors) {
    Ref<GameObject> keeper = engine.Find("Keeper")->ref();
    engine.LoadScene("Two");
    // LoadScene only asks for the change; the old objects can still be found until the frame ends.
    EXPECT_NE(engine.Find("A"), nullptr);
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Two");
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_NE(engine.Find("B"), nullptr);
    EXPECT_TRUE(keeper);
}

TEST_F(Objects, BackgroundLoadKeepsTheOldSceneRunningUntilReady) {
    engine.LoadSceneAsync("Two");
    EXPECT_TRUE(engine.backgroundLoadPending());
    until(Engine::kBackgroundLoadSeconds * 0.5);
    EXPECT_EQ(engine.sceneName(), "One");
    EXPECT_NE(engine.Find("A"), nullptr);
    until(Engine::kBackgroundLoadSeconds + 0.05);
    EXPECT_EQ(engine.sceneName(), "Two");
    EXPECT_FALSE(engine.backgroundLoadPending());
}

TEST_F(Objects, ReloadBuildsTheSceneAfresh) {
    Ref<GameObject> oldA = engine.Find("A")->ref();
    engine.ReloadScene();
    frames(1);
    // Find would return the new A of the same name, so the old reference is what shows that the
    // first one went.
    EXPECT_FALSE(oldA);
    EXPECT_NE(engine.Find("A"), nullptr);
    // A, Child, the surviving Keeper and the one the scene brought again.
    EXPECT_EQ(engine.objects().size(), 4u);
}

TEST_F(Objects, WorldTransformFollowsTheParent) {
    GameObject* a = engine.Find("A");
    GameObject* c = engine.FindPath("A/Child");
    a->localPosition = {1, 2, 0};
    a->localScale = {2, 2, 1};
    c->localPosition = {1, 0, 0};
    // The parent's scale applies to the child's offset: 1 + 2 * 1 = 3 in x, and 2 + 2 * 0 = 2 in
    // y.
    EXPECT_EQ(c->position(), (Vec3{3, 2, 0}));
    EXPECT_EQ(c->lossyScale(), (Vec3{2, 2, 1}));
    c->setPosition({5, 2, 0});
    // Setting a world position works back through the parent: (5 - 1) / 2 = 2.
    EXPECT_FLOAT_EQ(c->localPosition.x, 2);
}

TEST_F(Objects, RotateAroundTurnsPositionAndOrientation) {
    GameObject* a = engine.Find("A");
    a->localPosition = {0, 0.2f, 0};
    for (int i = 0; i < 18; ++i) a->RotateAround({0, 0, 0}, -1, 5);  // 90 degrees clockwise
    // Eighteen turns of 5 degrees carry (0, 0.2) round to (0.2, 0); the tolerance takes up the
    // float error they gather.
    EXPECT_NEAR(a->position().x, 0.2f, 1e-5);
    EXPECT_NEAR(a->position().y, 0.0f, 1e-5);
    EXPECT_NEAR(a->localRotation, -90.0f, 1e-4);
}

namespace {
class Other : public Behaviour {};
class Derived : public Mortal {};
}  // namespace

// Looks are remembered per object and type: an added component, a base class asked for, a
// destroyed object and a type the object lacks must all still read as they are.
TEST_F(Objects, ComponentLookUpsFollowAddsAndDestruction) {
    GameObject& o = engine.CreateObject("O");
    // These misses come before the adds on purpose: a miss that stayed remembered would hide the
    // components added below.
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    EXPECT_EQ(o.GetComponent<Mortal>(), nullptr);
    Derived& d = o.AddComponent<Derived>();
    EXPECT_EQ(o.GetComponent<Mortal>(), &d) << "found as its base after a miss";
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    Other& other = o.AddComponent<Other>();
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    // Derived and Other are both Behaviours; Derived was added first, so it is the one returned.
    EXPECT_EQ(o.GetComponent<Behaviour>(), &d) << "the first of the kind";
    engine.DestroyImmediate(o);
    EXPECT_EQ(o.GetComponent<Mortal>(), nullptr);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
}
