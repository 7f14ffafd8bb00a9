#include <gtest/gtest.h>

#include "platform/store/DataDir.h"
#include "tests/HeadlessRun.h"

TEST(HeadlessRunner, DumpHoldsSceneTimeGameDataStoreAndLog) {
    HeadlessRun r("dump");
    ASSERT_EQ(r.run("--scene EngineCheck --fps 60 --clock 2026-12-23T10:00:00",
                    "at 1 dump {dir}/d.json\nat 1 quit\n"),
              0)
        << r.errors;
    auto d = r.json("d.json");
    EXPECT_EQ(d["scene"], "EngineCheck");
    EXPECT_NEAR(d["time"].get<double>(), 1.0, 1e-6);
    for (const char* field : {"Gold", "TimePlay", "MissionType", "KeoCollection", "Score",
                              "BaseScore", "vecReset", "KeoScale", "TargetCombo", "FirstStart"})
        EXPECT_TRUE(d["GameData"].contains(field)) << field;
    EXPECT_TRUE(d["store"].is_object());
    EXPECT_TRUE(d["log"].is_array());
    bool hidden = false;
    for (auto& o : d["objects"])
        if (o["path"] == "Second/Hidden") hidden = !o["active"].get<bool>();
    EXPECT_TRUE(hidden);
}

TEST(HeadlessRunner, ProbesShowFrameOrderAndRoutinesOnSimulatedTime) {
    HeadlessRun r("probe");
    ASSERT_EQ(r.run("--scene EngineCheck --fps 60", "at 1 dump {dir}/d.json\nat 1 quit\n"), 0);
    std::vector<std::string> probe;
    auto d = r.json("d.json");
    for (auto& l : d["log"])
        if (l.get<std::string>().rfind("probe ", 0) == 0) probe.push_back(l);
    std::vector<std::string> expected = {
        "probe First awake frame 0 time 0.0000",     "probe Second awake frame 0 time 0.0000",
        "probe First start frame 1 time 0.0167",     "probe Second start frame 1 time 0.0167",
        "probe First update frame 1 time 0.0167",    "probe Second update frame 1 time 0.0167",
        "probe Second routine frame 16 time 0.2667", "probe First routine frame 31 time 0.5167"};
    EXPECT_EQ(probe, expected);  // the hidden probe never wakes
}

TEST(HeadlessRunner, BadUsageEndsWithExitCodeTwoAndAClearMessage) {
    struct Case {
        const char* args;
        const char* script;
        const char* message;
    } cases[] = {
        {"--frobnicate", "", "unknown option \"--frobnicate\""},
        {"--fps abc", "", "bad value \"abc\" for --fps"},
        {"--resolution 390", "", "bad value \"390\" for --resolution"},
        {"--resolution 0x800", "", "bad value \"0x800\" for --resolution"},
        {"--resolution 480x800x2", "", "bad value \"480x800x2\" for --resolution"},
        {"--clock 2026-13-01T00:00:00", "", "--clock"},
        {"--scene EngineCheck", "at 0 jump\n", "script.txt:1: unknown command \"jump\""},
        {"--scene EngineCheck", "at 1 quit\nat 0.5 quit\n",
         "script.txt:2: lines must be in time order"},
        {"--scene EngineCheck", "at 0 tap 10\n", "usage: at T tap X Y"},
        {"--scene EngineCheck", "at 0 key home\n", "the only key is \"back\""},
        {"--scene EngineCheck", "at 0.1 tap-object Nowhere/Thing\n",
         "no object at path \"Nowhere/Thing\""},
        // Inputs that once ran forever or ended with a bare library message.
        {"--seconds nan", "", "bad value \"nan\" for --seconds"},
        {"--seconds inf", "", "bad value \"inf\" for --seconds"},
        {"--seconds 1e308", "", "bad value \"1e308\" for --seconds"},
        {"--data-dir ''", "", "bad value \"\" for --data-dir"},
        {"--clock 2026-02-31T10:00:00", "", "bad value \"2026-02-31T10:00:00\" for --clock"},
        {"--clock 2025-02-29T10:00:00", "", "for --clock"},
        {"--scene ../../x/Evil", "", "bad value \"../../x/Evil\" for --scene"},
        {"--scene EngineCheck --script /", "", "cannot read script /"},
        {"--scene EngineCheck", "at 0.5 tap 1e50 5\n", "script.txt:1: \"1e50\" is not a number"},
        {"--scene EngineCheck", "at 0 tap-cell 99999999999 0\n",
         "script.txt:1: \"99999999999\" is not a whole number"},
        {"--bot expert", "", "--bot expert: the scene \"Map\" has no board to play"},
        {"--scene RenderCheck --bot casual", "",
         "--bot casual: the scene \"RenderCheck\" has no board to play"},
        {"--level-def '{\"Level\": 1, \"MissionType\": 5}'", "",
         "field \"MissionType\": must be a text"},
        {"--level-def '{\"Level\": 1, \"MissionType\": \"SCORE\", \"TargetScore\": 9, "
         "\"TimePlay\": 60, \"Time\": 5}'",
         "", "--level-def, field \"Time\": unknown field of a level definition"},
        {"--level-def '{\"MissionType\": \"COLLECTION\", \"Collection\": [{\"KeoCollection\": "
         "1}]}'",
         "", "field \"Level\": missing"},
        {"--level-def '{\"Level\": 1, \"MissionType\": \"COLLECTION\", \"TimePlay\": 60, "
         "\"Collection\": [{\"KeoCollection\": 1}]}'",
         "", "--level-def, field \"KeoCollection\": must be a text"},
    };
    for (auto& c : cases) {
        HeadlessRun r("usage");
        EXPECT_EQ(r.run(c.args, c.script), 2) << c.args << " / " << c.script;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

TEST(HeadlessRunner, UnknownSceneIsAContentError) {
    HeadlessRun r("scene");
    EXPECT_EQ(r.run("--scene NoSuchScene", "at 0 quit\n"), 1);
    EXPECT_NE(r.errors.find("no scene named \"NoSuchScene\""), std::string::npos) << r.errors;
}

TEST(HeadlessRunner, ASecondCopyOnTheSameDataFolderStopsBeforeWriting) {
    HeadlessRun r("lock");
    using Lock = engine::DataDirLock;
    Lock::Result result;
    std::string error;
    auto held = Lock::take(r.path("data"), result, error);
    ASSERT_EQ(result, Lock::Result::Taken) << error;

    EXPECT_EQ(r.run("--scene EngineCheck", "at 0 quit\n"), 1);
    EXPECT_NE(r.errors.find("the game is already running with the data folder " + r.path("data")),
              std::string::npos)
        << r.errors;
    EXPECT_FALSE(std::filesystem::exists(engine::storePath(r.path("data"))));

    held.reset();
    EXPECT_EQ(r.run("--scene EngineCheck", "at 0 quit\n"), 0) << r.errors;
    EXPECT_TRUE(std::filesystem::exists(engine::storePath(r.path("data"))));
}

namespace {

// The text of the notice strip in a dump, or "" when none shows.
std::string noticeIn(const nlohmann::json& dump) {
    for (const auto& o : dump["objects"])
        if (o["path"] == "Notice/Strip/Text") return o.value("text", "");
    return "";
}

}  // namespace

// Two copies on one folder without a lock would overwrite each other's gold: without a lock
// nothing is saved, and the player is told.
TEST(HeadlessRunner, AFolderThatCannotBeLockedIsNeverWritten) {
    HeadlessRun r("nolock");
    std::filesystem::create_directories(r.path("data"));
    std::filesystem::create_symlink("/nonexistent/fc-lock", r.path("data/progress.sqlite.lock"));
    ASSERT_EQ(r.run("--scene EngineCheck", "at 0.5 dump {dir}/d.json\nat 0.5 quit\n"), 0)
        << r.errors;
    EXPECT_NE(r.errors.find("no lock on the data folder"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("progress is not saved"), std::string::npos) << r.errors;
    EXPECT_EQ(noticeIn(r.json("d.json")),
              "The data folder cannot be locked: progress is not saved");
    EXPECT_FALSE(std::filesystem::exists(engine::storePath(r.path("data"))));
}

TEST(HeadlessRunner, WhatHappenedToTheSavedProgressShowsOnScreenOnce) {
    HeadlessRun r("notice");
    const std::string script = "at 0.5 dump {dir}/d.json\nat 0.5 quit\n";
    ASSERT_EQ(r.run("--scene EngineCheck", script), 0) << r.errors;
    EXPECT_EQ(noticeIn(r.json("d.json")), "");
    std::ofstream(engine::storePath(r.path("data")), std::ios::trunc) << "not a database";
    ASSERT_EQ(r.run("--scene EngineCheck", script), 0) << r.errors;
    EXPECT_NE(noticeIn(r.json("d.json")).find("Saved progress was damaged"), std::string::npos);
    ASSERT_EQ(r.run("--scene EngineCheck", script), 0) << r.errors;
    EXPECT_EQ(noticeIn(r.json("d.json")), "");
}

TEST(HeadlessRunner, AUsedUpScriptWithoutQuitEndsTheRunWithALine) {
    HeadlessRun r("usedup");
    std::ofstream(r.path("empty.txt")).flush();
    const struct {
        std::string args, script;
    } cases[] = {
        {"--scene EngineCheck", "at 0.5 tap 10 10\n"},
        {"--scene EngineCheck", "# only a comment\n"},
        {"--scene EngineCheck --script " + r.path("empty.txt"), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.run(c.args, c.script), 0) << c.args << " / " << c.script;
        EXPECT_NE(r.errors.find("is used up without \"quit\""), std::string::npos) << r.errors;
    }
}

TEST(HeadlessRunner, ADumpReplacesBytesThatAreNotUtf8) {
    HeadlessRun r("utf8");
    // The dump's own path, Latin-1 encoded, is logged before the dump is written.
    ASSERT_EQ(r.run("--scene EngineCheck", "at 0 dump {dir}/caf\xe9.json\nat 0 quit\n"), 0)
        << r.errors;
    auto d = r.json("caf\xe9.json");
    bool replaced = false;
    for (auto& line : d["log"])
        replaced |= line.get<std::string>().find("caf\xef\xbf\xbd.json") != std::string::npos;
    EXPECT_TRUE(replaced);
}

// What reads and writes no progress neither creates the data folder nor stops because a game
// has it open.
TEST(HeadlessRunner, CommandsThatNeedNoProgressLeaveTheDataFolderAlone) {
    HeadlessRun r("noprogress");
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"--help", 0},
        {"--version", 0},
        {"--gallery " + r.path("sheet.png"), 0},
        {"--simulate --levels 1 --runs 1 --bots expert --out " + r.path("sim"), 0},
        {"--scene MainGame --level-def '{\"Level\": 0}'", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.run(c.args), c.code) << c.args << ": " << r.errors;
        EXPECT_FALSE(std::filesystem::exists(r.path("data"))) << c.args;
    }
    using Lock = engine::DataDirLock;
    Lock::Result result;
    std::string error;
    auto held = Lock::take(r.path("data"), result, error);
    ASSERT_EQ(result, Lock::Result::Taken) << error;
    for (const auto& c : cases) {
        EXPECT_EQ(r.run(c.args), c.code) << c.args << " beside a running game: " << r.errors;
        EXPECT_EQ(r.errors.find("already running"), std::string::npos) << r.errors;
    }
    EXPECT_TRUE(std::filesystem::exists(r.path("sheet.png")));
}

// Share saves the captured frame as a PNG in the pictures folder and the panel says where; a
// folder that cannot be made is named instead.
TEST(HeadlessRunner, ShareSavesTheCaptureInThePicturesFolderAndSaysWhere) {
    HeadlessRun r("share");
    std::ofstream(r.path("a-file")) << "not a folder";
    const struct {
        std::string folder, said;
    } cases[] = {
        {r.path("pics"), "Saved as " + r.path("pics") + "/Fruit Cascade 2026-12-24 10-00-33.png"},
        {r.path("a-file") + "/pics", "Cannot save the picture: the pictures folder " +
                                         r.path("a-file") + "/pics cannot be made"},
    };
    const std::string script =
        "at 0 autoplay expert\n"
        "at 31 tap-object MainGame/Canvas/PanelGameOver/Buttons/BtnShare\n"
        "at 33 tap-object MainGame/Canvas/ScreenshotShare\n"
        "at 33.5 dump {dir}/dump.json\n"
        "at 33.5 quit\n";
    for (const auto& c : cases) {
        ::setenv("XDG_PICTURES_DIR", c.folder.c_str(), 1);
        EXPECT_EQ(r.run("--seed 5 --clock 2026-12-24T10:00:00 --scene MainGame --level-def "
                        "'{\"Level\":1,\"MissionType\":\"SCORE\",\"TargetScore\":1150,"
                        "\"TimePlay\":20}'",
                        script),
                  0)
            << r.errors;
        ::unsetenv("XDG_PICTURES_DIR");
        std::string said;
        const nlohmann::json dump = r.json("dump.json");
        for (const auto& o : dump["objects"])
            if (o["path"] == "Canvas/PanelScreenshot/Box/Said") said = o.value("text", "");
        EXPECT_EQ(said, c.said);
    }
    std::ifstream png(r.path("pics") + "/Fruit Cascade 2026-12-24 10-00-33.png", std::ios::binary);
    char header[24] = {};
    png.read(header, sizeof header);
    ASSERT_TRUE(png) << "no picture saved";
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // Width and height stand at bytes 16..23: the 480x800 frame as drawn.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 480);
    EXPECT_EQ(be32(20), 800);
}
