/*
 * Loads small JSON scenes from a temporary content folder and checks the objects built or the
 * error given. A test writes its templates and scene as files, then makes an engine on that folder
 * and loads scene S; loadError() does this in one call and turns a content error into text. The
 * fixture registers a component whose fields cover a number, a reference and a list, so that
 * reading and its errors can be tried without game code. Separate tests cover names that leave the
 * folder, template cycles, nesting depth and scenes given as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Api.h"
#include "platform/components/Register.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/content/SceneLoader.h"

using namespace engine;

namespace {

// Plain public fields let the tests see exactly what the loader read.
class Holder : public Behaviour {
  public:
    int count = 0;
    Ref<GameObject> target;
    std::vector<int> rows;
};

// A content folder of its own, with one scene written by each case.
class SceneLoader : public ::testing::Test {
  protected:
    // The process id in the name keeps test programs running side by side out of each other's
    // files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fc-loader-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs/Things");
        registerEngineComponents();  // Text and the other engine components
        // This reader is the only place that names Holder's fields. In the error cases a name it
        // does not read, such as "cuont" or the "m" in a row, is reported as unknown.
        RegisterComponent("Holder", [](GameObject& o, const Fields& f) {
            auto& h = o.AddComponent<Holder>();
            h.count = f.Int("count", 0);
            // A count left out becomes 0 and a target may be absent, but "n" is read without a
            // default, so a row lacking it is an error.
            if (f.has("target")) h.target = f.object("target")->ref();
            for (auto& row : f.list("rows")) h.rows.push_back(row.Int("n"));
        });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a load reads it. The file's folder must exist already, as the stream does not create
    // it.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    // Each call overwrites S.json and starts a new engine, so cases do not see each other's
    // objects; template files written earlier stay. An empty result means the scene loaded. Only a
    // ContentError is caught, so an exception of another type fails the test.
    std::string loadError(const std::string& scene) {
        write("scenes/S.json", scene);
        Engine e(dir.string());
        e.log().setEcho(false);
        try {
            e.LoadSceneNow("S");
        } catch (const ContentError& err) {
            return err.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SceneLoader, BuildsObjectsComponentsReferencesAndTemplates) {
    write("prefabs/Things/Box.json", R"({"name": "Box", "tag": "keo", "scale": 0.5})");
    // A points to B/Child, which comes later in the list, so the path can be found only once the
    // later objects exist.
    write("scenes/S.json", R"({"objects": [
        {"name": "A", "position": [1, 2, 0], "components": [
            {"type": "Holder", "count": 3, "target": "B/Child", "rows": [{"n": 1}, {"n": 2}]}]},
        {"name": "B", "children": [{"name": "Child", "active": false}]},
        {"prefab": "Things/Box", "name": "Placed", "position": [0, 1, 0]}]})");
    Engine e(dir.string());
    e.LoadSceneNow("S");
    auto* h = e.FindPath("A")->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    // The same object is expected, not one that looks like it.
    EXPECT_EQ(h->target.get(), e.FindPath("B/Child"));
    EXPECT_EQ(h->rows, (std::vector<int>{1, 2}));
    // An inactive object is still found by path and can be the target of a reference.
    EXPECT_FALSE(e.FindPath("B/Child")->activeSelf());
    GameObject* placed = e.FindPath("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->tag, "keo");
    // A single number for the scale sets the three axes alike.
    EXPECT_EQ(placed->localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    // The position and the name come from the placement, while the tag and scale come from the
    // template: a placement adds to its template without clearing the rest.
    EXPECT_EQ(placed->localPosition, (Vec3{0, 1, 0}));
}

TEST_F(SceneLoader, BadContentNamesFileObjectAndField) {
    // The message is a part of the error, not the whole, so a case can leave out the object when
    // only the field matters.
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object \"A\", field \"type\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})",
         "object \"A\", field \"cuont\": unknown field of Holder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
         "field \"count\": must be a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Z/Q"}]}]})",
         "field \"target\": no object at path \"Z/Q\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "rows": [{"n": 1, "m": 2}]}]}]})",
         "field \"m\": unknown field of Holder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "rows": [{}]}]}]})",
         "field \"n\": missing"},
        {R"({"objects": [{"prefab": "Things/Gone", "name": "P"}]})",
         "object \"P\", field \"prefab\": no template \"Things/Gone\""},
        {R"({"objects": [{"name": "T", "components": [{"type": "Text", "bestFit": [20, 10]}]}]})",
         "object \"T\", field \"bestFit\": needs [smallest, largest] font sizes"},
        {R"({"objects": [{"name": "T", "components": [{"type": "Text", "bestFit": [0, 12]}]}]})",
         "field \"bestFit\": needs [smallest, largest]"},
        {R"({"objects": [{"components": []}]})", "an object has no \"name\""},
        {R"({"objects": [)", "not valid JSON"},
        // A value of the wrong kind names its field instead of giving the parser's message.
        {R"({"objects": [{"name": 5}]})", "field \"name\": must be a text"},
        {R"({"objects": [{"name": "A", "tag": 1}]})",
         "object \"A\", field \"tag\": must be a text"},
        {R"({"objects": [{"name": "A", "position": ["x", 1]}]})",
         "object \"A\", field \"position\": must be a number or [x, y]"},
        {R"({"objects": [{"name": "A", "scale": {}}]})", "field \"scale\": must be a number"},
        {R"({"objects": [{"name": "A", "rotation": "x"}]})",
         "field \"rotation\": must be a number"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})",
         "field \"active\": must be true or false"},
        {R"({"objects": [{"name": "A", "components": {}}]})",
         "object \"A\", field \"components\": must be a list"},
        {R"({"objects": [{"name": "A", "components": [5]}]})",
         "field \"components\": each needs a \"type\" text"},
        {R"({"objects": [{"name": "A", "children": 3}]})", "field \"children\": must be a list"},
        {R"({"objects": [{"name": "P", "prefab": 7}]})",
         "object \"P\", field \"prefab\": must be a text"},
        {R"({"objects": {}})", "field \"objects\": must be a list"},
        // Numbers past what the field's type holds would wrap or become infinite.
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 99999999999}]}]})",
         "field \"count\": must be a whole number from -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "A", "rotation": 1e300}]})",
         "field \"rotation\": must be a number of float range"},
        {R"({"objects": [{"name": "A", "position": [1e300, 0]}]})",
         "field \"position\": must be a number or [x, y]"},
        {R"([1])", "a scene must be a {...}"},
    };
    for (auto& c : cases) {
        std::string error = loadError(c.scene);
        // Whatever is wrong, the scene's file must be named, even when the text is not JSON at
        // all.
        EXPECT_NE(error.find("S.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.scene << "\n  gave: " << error;
    }
}

TEST_F(SceneLoader, ResourceNamesStayInsideTheContentFolder) {
    write("prefabs/Things/Box.json", R"({"name": "Box"})");
    Engine e(dir.string());
    // A plain name has to work first; otherwise the nulls below could come from a folder that was
    // never found.
    EXPECT_NE(e.resources().Load("Things/Box"), nullptr);
    EXPECT_EQ(e.resources().Load("../../etc/passwd"), nullptr);
    EXPECT_EQ(e.resources().Load("/etc/passwd"), nullptr);
    EXPECT_EQ(e.resources().Load("Things/Missing"), nullptr);
    // Takes a folder, not a file, and finds the one template written above.
    EXPECT_EQ(e.resources().LoadAll("Things").size(), 1u);
    EXPECT_FALSE(e.resources().LoadText("../scenes/S").has_value());
}

// A scene of `depth` objects each holding the next.
std::string nested(int depth) {
    // The two halves grow together and meet in the middle: a depth of 2 gives N holding N with an
    // empty child list. A loop rather than recursion lets the test ask for a depth of 100000.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

TEST_F(SceneLoader, TemplateCyclesAndDeepNestingAreContentErrors) {
    // Self places itself, the shortest cycle; A and B place each other, so theirs shows only at
    // the third step.
    write("prefabs/Things/Self.json",
          R"({"name": "Self", "children": [{"prefab": "Things/Self"}]})");
    write("prefabs/Things/A.json", R"({"name": "A", "children": [{"prefab": "Things/B"}]})");
    write("prefabs/Things/B.json", R"({"name": "B", "children": [{"prefab": "Things/A"}]})");
    struct Case {
        // Owns its text because nested() returns a temporary, which a plain pointer would outlive.
        std::string scene;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"prefab": "Things/Self"}]})",
         "object \"Self\", field \"prefab\": templates place each other in a cycle: "
         "Things/Self -> Things/Self"},
        {R"({"objects": [{"prefab": "Things/A", "name": "Top"}]})",
         "field \"prefab\": templates place each other in a cycle: Things/A -> Things/B -> "
         "Things/A"},
        {nested(65), "field \"children\": objects nest deeper than 64"},
        {nested(100000), "field \"children\": objects nest deeper than 64"},
    };
    // The depth of 100000 must end in the same error as 65, so the loader has to stop at the limit
    // instead of following the nesting down.
    for (auto& c : cases) {
        std::string error = loadError(c.scene);
        EXPECT_NE(error.find("S.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << "gave: " << error;
    }
    // 64 is the deepest nesting that loads, one less than the first refused case.
    EXPECT_EQ(loadError(nested(64)), "");
}

// Box is used twice in Pair, and Pair twice in the scene. A cycle is therefore a template met
// again inside itself, not one merely seen before.
TEST_F(SceneLoader, ATemplatePlacedTwiceSideBySideIsNoCycle) {
    write("prefabs/Things/Box.json", R"({"name": "Box"})");
    write("prefabs/Things/Pair.json",
          R"({"name": "Pair", "children": [{"prefab": "Things/Box", "name": "L"},
                                           {"prefab": "Things/Box", "name": "R"}]})");
    EXPECT_EQ(loadError(R"({"objects": [{"prefab": "Things/Pair"}, {"prefab": "Things/Pair",
                                         "name": "Pair2"}]})"),
              "");
}

TEST_F(SceneLoader, SceneNamesStayInsideTheContentFolder) {
    // The file exists, so "../scenes/S" would reach it if the name were simply joined to the
    // folder; the refusal must come from the name.
    write("scenes/S.json", R"({"objects": []})");
    Engine e(dir.string());
    e.log().setEcho(false);
    for (const char* name : {"../scenes/S", "/etc/passwd", "x/../S", ""}) {
        try {
            e.LoadSceneNow(name);
            // Records the failure and goes on, so the remaining names are still tried.
            ADD_FAILURE() << name << " loaded";
        } catch (const ContentError& err) {
            EXPECT_NE(std::string(err.what()).find("no scene named"), std::string::npos)
                << err.what();
        }
    }
}

TEST_F(SceneLoader, SceneTextBuildsAsItsFileWould) {
    Engine e(dir.string());
    e.log().setEcho(false);
    // The last argument names the scene for error messages; no file of that name is written here.
    loadSceneText(e, R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})", "T");
    EXPECT_NE(e.FindPath("A/B"), nullptr);
    try {
        loadSceneText(e, R"({"objects": [{"name": 1}]})", "T");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& err) {
        // The error names the file the text stands for, as a load from disk would.
        EXPECT_NE(std::string(err.what()).find("scenes/T.json"), std::string::npos) << err.what();
    }
}
