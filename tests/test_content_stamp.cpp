#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Register.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentStamp.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("fc-stamp-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small content folder: a scene, a template, a picture, the authors' notes and a font.
fs::path smallContent(const std::string& name) {
    const fs::path dir = freshDir(name);
    write(dir / "scenes/Map.json", R"({"objects": []})");
    write(dir / "prefabs/KEO/apple.json", R"({"name": "apple"})");
    write(dir / "pictures/apple.svg", "<svg/>");
    write(dir / "FORMAT.md", "notes");
    write(dir / "fonts/Face.ttf", "glyphs");
    return dir;
}

struct Edit {
    const char* what;
    std::function<void(const fs::path&)> apply;
    bool counts;  // the fingerprint changes
};

TEST(ContentStamp, EveryChangeValidationCouldSeeChangesTheFingerprintAndNothingElse) {
    const std::vector<Edit> edits{
        {"a byte of a scene", [](auto& d) { write(d / "scenes/Map.json", R"({"objects":[]})"); },
         true},
        {"a new file", [](auto& d) { write(d / "pictures/pear.svg", "<svg/>"); }, true},
        {"an empty new file", [](auto& d) { write(d / "text/New.txt", ""); }, true},
        {"a picture removed", [](auto& d) { fs::remove(d / "pictures/apple.svg"); }, true},
        {"a picture renamed",
         [](auto& d) { fs::rename(d / "pictures/apple.svg", d / "pictures/pear.svg"); }, true},
        {"bytes moved from one file to the next",
         [](auto& d) {
             write(d / "prefabs/KEO/apple.json", R"({"name": "apple"}<)");
             write(d / "pictures/apple.svg", "svg/>");
         },
         true},
        {"the notes", [](auto& d) { write(d / "FORMAT.md", "other notes"); }, false},
        {"new notes", [](auto& d) { write(d / "scenes/README.md", "more"); }, false},
        {"a font", [](auto& d) { write(d / "fonts/Face.ttf", "other glyphs"); }, false},
    };
    const std::string before = engine::contentFingerprint(smallContent("base").string());
    ASSERT_EQ(before.size(), 16u);
    for (const Edit& e : edits) {
        const fs::path dir = smallContent("edit");
        EXPECT_EQ(engine::contentFingerprint(dir.string()), before) << "the same content";
        e.apply(dir);
        EXPECT_EQ(engine::contentFingerprint(dir.string()) != before, e.counts) << e.what;
        fs::remove_all(dir);
    }
}

TEST(ContentStamp, AFileLeftOutCountsAsAbsentAndAnUnreadableFolderHasNoFingerprint) {
    const fs::path dir = smallContent("left-out");
    const std::string with = engine::contentFingerprint(dir.string());
    const std::string leftOut = engine::contentFingerprint(dir.string(), {"pictures/apple.svg"});
    fs::remove(dir / "pictures/apple.svg");
    EXPECT_EQ(leftOut, engine::contentFingerprint(dir.string()));
    EXPECT_NE(leftOut, with);
    EXPECT_EQ(engine::contentFingerprint((dir / "missing").string()), "");
    fs::remove_all(dir);
}

// The game's content with one scene that names a field its component does not have.
fs::path brokenGameContent() {
    const fs::path dir = freshDir("broken");
    fs::copy(FC_CONTENT_DIR, dir, fs::copy_options::recursive);
    write(dir / "scenes/Broken.json",
          R"({"objects": [{"name": "Title", "components": [{"type": "Text", "colour": 1}]}]})");
    return dir;
}

std::string validationError(const fs::path& dir, const std::string* fingerprint) {
    registerAllComponents();
    engine::Engine e(dir.string());
    e.log().setEcho(false);
    try {
        if (fingerprint)
            validateGameContent(e, *fingerprint);
        else
            validateGameContent(e);
    } catch (const engine::ContentError& error) {
        return error.what();
    }
    return "";
}

TEST(ContentStamp, OnlyTheVeryContentABuildValidatedSkipsValidation) {
    const fs::path dir = brokenGameContent();
    const std::string full = validationError(dir, nullptr);
    ASSERT_NE(full.find("Broken.json"), std::string::npos) << full;
    ASSERT_NE(full.find("colour"), std::string::npos) << full;
    // What a build that had validated this folder would carry: nothing is checked again.
    const std::string matching = engine::contentFingerprint(dir.string());
    EXPECT_EQ(validationError(dir, &matching), "");
    // A build of other content, or of none: the edited folder is validated as before.
    const std::string other = engine::contentFingerprint(FC_CONTENT_DIR), none;
    EXPECT_EQ(validationError(dir, &other), full);
    EXPECT_EQ(validationError(dir, &none), full);
    fs::remove_all(dir);
}

// The build's own check: the fingerprint of good content in a source file, bad content refused.
int runStamp(const fs::path& content, const fs::path& out, const fs::path& log) {
    const std::string cmd = std::string(FC_STAMP) + " " + content.string() + " " + out.string() +
                            " pictures/map/world_map.svg >" + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ContentStamp, TheBuildsCheckWritesTheFingerprintOfGoodContentAndRefusesBadContent) {
    const fs::path work = freshDir("tool");
    ASSERT_EQ(runStamp(FC_CONTENT_DIR, work / "good.cpp", work / "good.log"), 0)
        << read(work / "good.log");
    const std::string shipped =
        engine::contentFingerprint(FC_CONTENT_DIR, {"pictures/map/world_map.svg"});
    EXPECT_NE(read(work / "good.cpp").find('"' + shipped + '"'), std::string::npos);

    const fs::path bad = brokenGameContent();
    EXPECT_EQ(runStamp(bad, work / "bad.cpp", work / "bad.log"), 1);
    EXPECT_NE(read(work / "bad.log").find("Broken.json"), std::string::npos)
        << read(work / "bad.log");
    EXPECT_FALSE(fs::exists(work / "bad.cpp"));
    fs::remove_all(bad);
    fs::remove_all(work);
}

}  // namespace
