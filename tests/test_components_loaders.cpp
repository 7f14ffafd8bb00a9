#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/components/Animator.h"
#include "platform/components/Register.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace {

namespace fs = std::filesystem;

// A content folder with one scene, for loader errors.
struct TempContent {
    fs::path dir = fs::temp_directory_path() / ("fc_loaders_" + std::to_string(::getpid()));
    explicit TempContent(const std::string& scene) {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "S.json") << scene;
    }
    ~TempContent() { fs::remove_all(dir); }
};

std::string loadError(const std::string& objects) {
    engine::registerEngineComponents();
    TempContent c("{\"objects\": [" + objects + "]}");
    engine::Engine e(c.dir.string());
    try {
        e.LoadSceneNow("S");
    } catch (const engine::ContentError& err) {
        return err.what();
    }
    return "";
}

TEST(ComponentsLoaders, RenderCheckLoadsWithEveryKindOfComponent) {
    engine::registerEngineComponents();
    engine::Engine e(FC_CONTENT_DIR);
    e.LoadSceneNow("RenderCheck");
    auto* bar = e.FindPath("Canvas/TimeBar")->GetComponent<engine::Image>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->type, engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
    EXPECT_TRUE(e.FindPath("Board/Dau")->GetComponent<engine::Animator>());
}

TEST(ComponentsLoaders, BadFieldsNameTheObjectAndTheField) {
    struct Case {
        const char* objects;
        const char* mentions;
    } cases[] = {
        {R"({"name": "A", "components": [{"type": "SpriteRenderer", "colour": "#ffffff"}]})",
         "\"colour\""},
        {R"({"name": "B", "components": [{"type": "Text", "alignment": "middle"}]})",
         "left, center, right"},
        {R"({"name": "C", "components": [{"type": "Image", "sprite": "NoSuchPicture"}]})",
         "NoSuchPicture"},
        {R"({"name": "D", "components": [{"type": "Animator", "play": "Idle"}]})", "\"play\""},
        {R"({"name": "E", "components": [{"type": "ScrollRect", "content": "Nowhere"}]})",
         "Nowhere"},
    };
    for (const Case& c : cases) {
        std::string error = loadError(c.objects);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("object \""), std::string::npos) << error;
    }
}

TEST(ComponentsLoaders, AScrollViewMayNameAScrollBarLoadedAfterIt) {
    engine::registerEngineComponents();
    TempContent c(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "ScrollRect", "content": "Canvas/View/Content",
                                         "verticalScrollbar": "Canvas/Bar"}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform",
                                                          "sizeDelta": [100, 1000]}]}]},
        {"name": "Bar", "components": [{"type": "Scrollbar", "value": 0.5}]}]}]})");
    engine::Engine e(c.dir.string());
    e.LoadSceneNow("S");
    auto* view = e.FindPath("Canvas/View")->GetComponent<engine::ScrollRect>();
    auto* bar = e.FindPath("Canvas/Bar")->GetComponent<engine::Scrollbar>();
    ASSERT_TRUE(view && bar);
    EXPECT_EQ(view->verticalScrollbar(), bar);
    EXPECT_EQ(e.FindPath("Canvas/Bar")->GetComponents<engine::Scrollbar>().size(), 1u);
}

}  // namespace
