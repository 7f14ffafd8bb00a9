#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "platform/content/ContentError.h"

namespace {

namespace fs = std::filesystem;

// A level screen whose reference names an object without the element it needs.
struct Broken {
    const char* component;
    const char* field;
    const char* needs;  // what the loader reports as missing
};

// The fields of each level screen that name scene objects.
std::vector<std::string> fieldsOf(const std::string& component) {
    if (component == "MainGame")
        return {"Timer", "txtScore",  "target",        "keo1",
                "keo2",  "panelGray", "panelGameOver", "panelPause"};
    if (component == "LodingTime") return {"LevelText", "loading", "timeText", "pauseControl"};
    if (component == "Pause") return {"resume", "menu"};
    return {"BG_GameOver", "keo1",   "keo2",     "ReplayWenWin", "ReplayWenFailed", "Next",
            "Cancel",      "Target", "ThongBao", "Score",        "Buttons"};
}

// Every field names an object with a text, an image and a button, but the broken one.
std::string sceneWith(const Broken& b) {
    std::string fields;
    for (const std::string& f : fieldsOf(b.component))
        fields += ", \"" + f + "\": \"" + (f == b.field ? "Bare" : "Full") + "\"";
    return R"({"objects": [
        {"name": "Full", "components": [{"type": "Text"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Bare"},
        {"name": "Screen", "components": [{"type": ")" +
           std::string(b.component) + "\"" + fields + "}]}]}";
}

class LevelContent : public LevelWorld {};

TEST_F(LevelContent, AReferenceWithoutItsElementStopsTheLoadNamingFileObjectAndField) {
    const fs::path dir =
        fs::temp_directory_path() / ("fc-level-content-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    for (const char* whole : {"MainGame", "LodingTime", "PanelGameOver", "Pause"}) {
        std::ofstream(dir / "scenes" / "Broken.json") << sceneWith({whole, "", ""});
        engine::Engine e(dir.string());
        e.log().setEcho(false);
        EXPECT_NO_THROW(e.LoadSceneNow("Broken")) << whole;
    }
    for (const Broken& b : std::vector<Broken>{{"MainGame", "Timer", "component"},
                                               {"MainGame", "keo1", "Image"},
                                               {"LodingTime", "pauseControl", "component"},
                                               {"PanelGameOver", "ThongBao", "Text"},
                                               {"PanelGameOver", "Next", "Button"},
                                               {"Pause", "resume", "component"}}) {
        SCOPED_TRACE(std::string(b.component) + "." + b.field);
        std::ofstream(dir / "scenes" / "Broken.json") << sceneWith(b);
        engine::Engine e(dir.string());
        e.log().setEcho(false);
        try {
            e.LoadSceneNow("Broken");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            std::string m = error.what();
            EXPECT_NE(m.find("Broken.json"), std::string::npos) << m;
            EXPECT_NE(m.find("\"Screen\""), std::string::npos) << m;
            EXPECT_NE(m.find(std::string("\"") + b.field + "\""), std::string::npos) << m;
            EXPECT_NE(m.find(b.needs), std::string::npos) << m;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
