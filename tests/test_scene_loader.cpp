#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Api.h"
#include "platform/ContentError.h"
#include "platform/Fields.h"
#include "platform/components/Register.h"

using namespace engine;

namespace {

class Holder : public Behaviour {
  public:
    int count = 0;
    Ref<GameObject> target;
    std::vector<int> rows;
};

// A content folder of its own, with one scene written by each case.
class SceneLoader : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fc-loader-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs/Things");
        registerEngineComponents();  // Text and the other engine components
        RegisterComponent("Holder", [](GameObject& o, const Fields& f) {
            auto& h = o.AddComponent<Holder>();
            h.count = f.Int("count", 0);
            if (f.has("target")) h.target = f.object("target")->ref();
            for (auto& row : f.list("rows")) h.rows.push_back(row.Int("n"));
        });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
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
    EXPECT_EQ(h->target.get(), e.FindPath("B/Child"));
    EXPECT_EQ(h->rows, (std::vector<int>{1, 2}));
    EXPECT_FALSE(e.FindPath("B/Child")->activeSelf());
    GameObject* placed = e.FindPath("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->tag, "keo");
    EXPECT_EQ(placed->localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(placed->localPosition, (Vec3{0, 1, 0}));
}

TEST_F(SceneLoader, BadContentNamesFileObjectAndField) {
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
    };
    for (auto& c : cases) {
        std::string error = loadError(c.scene);
        EXPECT_NE(error.find("S.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.scene << "\n  gave: " << error;
    }
}

TEST_F(SceneLoader, ResourceNamesStayInsideTheContentFolder) {
    write("prefabs/Things/Box.json", R"({"name": "Box"})");
    Engine e(dir.string());
    EXPECT_NE(e.resources().Load("Things/Box"), nullptr);
    EXPECT_EQ(e.resources().Load("../../etc/passwd"), nullptr);
    EXPECT_EQ(e.resources().Load("/etc/passwd"), nullptr);
    EXPECT_EQ(e.resources().Load("Things/Missing"), nullptr);
    EXPECT_EQ(e.resources().LoadAll("Things").size(), 1u);
    EXPECT_FALSE(e.resources().LoadText("../scenes/S").has_value());
}
