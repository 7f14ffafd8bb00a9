#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"
#include "app/ReplayCheck.h"
#include "platform/replay/Replay.h"
#include "platform/store/AtomicFile.h"

// The result panel's watch button plays the device's best run of a level back: a kept win is
// recorded once (an expert bot), then a player fails the level without a tap and watches it.
namespace {

namespace fs = std::filesystem;
using engine::replay::Replay;
using nlohmann::json;

const char* const kLevel1 =
    R"({"Level":1,"MissionType":"SCORE","TargetScore":1670,"TimePlay":55,"Stars":[2350,2770]})";
// The live level: built at 0, ended at about 62.5 s, judged a second later, still at 64.5.
const char* const kAtRest = "66";
const char* const kWatch = "at 66.2 tap-object MainGame/Canvas/PanelGameOver/Watch\n";
const char* const kKept = "data/replays/level-1.fcr";

std::string args(const std::string& more = "") {
    return std::string("--seed 4 --scene MainGame --level-def '") + kLevel1 + "' " + more;
}

class Watch : public ::testing::Test {
  protected:
    // The kept win, recorded once for every test.
    static void SetUpTestSuite() {
        recorded_ = new HeadlessRun("watch-recorded");
        ASSERT_EQ(recorded_->run(std::string("--seed 3 --scene MainGame --bot expert "
                                             "--level-def '") +
                                 kLevel1 + "'"),
                  0)
            << recorded_->errors;
        ASSERT_TRUE(
            engine::readSmallFile(recorded_->path(kKept), engine::replay::kMaxBytes, keptBytes_));
    }
    static void TearDownTestSuite() {
        delete recorded_;
        recorded_ = nullptr;
    }

    // A run on a copy of the recorded device.
    static void copyDevice(HeadlessRun& run) {
        fs::copy(recorded_->path("data"), run.path("data"), fs::copy_options::recursive);
    }
    static int keptScore() {
        const auto v = replay_check::verify(FC_CONTENT_DIR, keptBytes_, 10);
        EXPECT_TRUE(v.accepted) << v.error;
        return v.result.score;
    }

    static const json* object(const json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static bool shown(const json& dump, const std::string& path) {
        const json* o = object(dump, path);
        return o && (*o)["active"].get<bool>();
    }
    static std::string text(const json& dump, const std::string& path) {
        const json* o = object(dump, path);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "";
    }
    static std::string fileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static HeadlessRun* recorded_;
    static std::string keptBytes_;
};
HeadlessRun* Watch::recorded_ = nullptr;
std::string Watch::keptBytes_;

const char* const kMessage = "Canvas/PanelGameOver/ThongBao";
const char* const kButton = "Canvas/PanelGameOver/Watch";

TEST_F(Watch, ThePlaybackReachesTheKeptRunsScoreAndResultThenTheLiveResultComesBack) {
    HeadlessRun run("watch-plays");
    copyDevice(run);
    ASSERT_EQ(run.run(args(), std::string("at ") + kAtRest + " dump {dir}/panel.json\n" + kWatch +
                                  "at 100 dump {dir}/playing.json\n"
                                  "at 100 screenshot {dir}/playing.png\n"
                                  "at 132 dump {dir}/result.json\n"
                                  "at 140 dump {dir}/back.json\nat 140 quit\n"),
              0)
        << run.errors;
    const json panel = run.json("panel.json"), playing = run.json("playing.json"),
               result = run.json("result.json"), back = run.json("back.json");
    EXPECT_TRUE(shown(panel, kButton));
    EXPECT_EQ(text(panel, kMessage), "Level 1  failed");
    // The playback is marked as such, and plays the recorded level, not the live one.
    EXPECT_EQ(text(playing, "Marker/Badge/Text"), "REPLAY");
    EXPECT_GT(playing["GameData"]["Score"].get<int>(), 0);
    EXPECT_EQ(result["GameData"]["Score"].get<int>(), keptScore());
    EXPECT_EQ(text(result, kMessage), "Level 1  completed");
    // Three seconds after its result the player's own result panel is back, as it was.
    EXPECT_FALSE(object(back, "Marker"));
    EXPECT_EQ(text(back, kMessage), "Level 1  failed");
    EXPECT_EQ(back["GameData"]["Score"].get<int>(), 0);
    EXPECT_TRUE(shown(back, kButton));
    EXPECT_EQ(back["store"], panel["store"]);
}

TEST_F(Watch, APlaybackLeavesTheStoreAndTheKeptRunsByteForByteAsTheyWere) {
    HeadlessRun watched("watch-bytes"), idle("watch-idle");
    copyDevice(watched);
    copyDevice(idle);
    // The same live level, with and without a playback in the middle; each ends on the panel.
    ASSERT_EQ(watched.run(args(), std::string(kWatch) + "at 140 quit\n"), 0) << watched.errors;
    ASSERT_EQ(idle.run(args(), "at 66.2 quit\n"), 0) << idle.errors;
    for (const char* file : {"data/progress.sqlite", kKept})
        EXPECT_EQ(fileBytes(watched.path(file)), fileBytes(idle.path(file))) << file;
    EXPECT_EQ(fileBytes(watched.path(kKept)), keptBytes_);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(watched.path("data/replays")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(Watch, TapsAndBoardTapsDuringAPlaybackChangeNothingOfIt) {
    HeadlessRun still("watch-still"), tapping("watch-taps");
    copyDevice(still);
    copyDevice(tapping);
    // On the board and the HUD's pause control, then on the playback's own Home button.
    std::string taps;
    for (int i = 0; i < 60; ++i) {
        if (i == 40) taps += "at 110 dump {dir}/playing.json\n";
        taps +=
            "at " + std::to_string(70 + i) + ".5 tap " +
            (i % 4 ? std::to_string(60 + i * 6) + " " + std::to_string(300 + i * 6) : "440 35") +
            "\n";
    }
    taps += "at 131.2 tap 115 612\nat 132 dump {dir}/result.json\nat 133 quit\n";
    ASSERT_EQ(
        still.run(args(), std::string(kWatch) + "at 110 dump {dir}/playing.json\n"
                                                "at 132 dump {dir}/result.json\nat 133 quit\n"),
        0)
        << still.errors;
    ASSERT_EQ(tapping.run(args(), kWatch + taps), 0) << tapping.errors;
    for (const char* file : {"playing.json", "result.json"}) {
        const json a = still.json(file), b = tapping.json(file);
        EXPECT_EQ(a["GameData"], b["GameData"]) << file;
        EXPECT_EQ(a["board"], b["board"]) << file;
    }
    EXPECT_EQ(tapping.json("result.json")["GameData"]["Score"].get<int>(), keptScore());
}

// The run plays at the size it was recorded at, so its taps land where they did, and is drawn
// at the screen's own size, laid out for it.
TEST_F(Watch, ARunRecordedOnAPhonePlaysBackToItsScoreDrawnForALandscapeScreen) {
    HeadlessRun phone("watch-phone");
    ASSERT_EQ(phone.run(std::string("--seed 3 --scene MainGame --bot expert --resolution 390x844 "
                                    "--level-def '") +
                        kLevel1 + "'"),
              0)
        << phone.errors;
    std::string bytes;
    ASSERT_TRUE(engine::readSmallFile(phone.path(kKept), engine::replay::kMaxBytes, bytes));
    const auto v = replay_check::verify(FC_CONTENT_DIR, bytes, 10);
    ASSERT_TRUE(v.accepted) << v.error;
    ASSERT_EQ(phone.run(args("--resolution 800x600"),
                        std::string(kWatch) + "at 100 screenshot {dir}/playing.png\n"
                                              "at 132 dump {dir}/result.json\nat 133 quit\n"),
              0)
        << phone.errors;
    const json result = phone.json("result.json");
    EXPECT_EQ(result["GameData"]["Score"].get<int>(), v.result.score);
    EXPECT_EQ(text(result, kMessage), "Level 1  completed");
    const std::string png = fileBytes(phone.path("playing.png"));
    ASSERT_GT(png.size(), 24u);
    auto bigEndian = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 800u);  // the IHDR chunk's width and height
    EXPECT_EQ(bigEndian(20), 600u);
}

TEST_F(Watch, BackLeavesThePlaybackForTheLiveResultPanel) {
    HeadlessRun run("watch-back");
    copyDevice(run);
    ASSERT_EQ(run.run(args(), std::string(kWatch) + "at 80 key back\n"
                                                    "at 81 dump {dir}/back.json\nat 81 quit\n"),
              0)
        << run.errors;
    const json back = run.json("back.json");
    EXPECT_FALSE(object(back, "Marker"));
    EXPECT_EQ(text(back, kMessage), "Level 1  failed");
    // The game waited: its clock went on while the run was checked (a quarter of a second)
    // and after the playback, not during it.
    EXPECT_GT(back["time"].get<double>(), 66.2 + 1);
    EXPECT_LT(back["time"].get<double>(), 66.2 + 1 + 0.5);
}

TEST_F(Watch, LeavingThePanelWhileTheRunIsCheckedPlaysNothing) {
    HeadlessRun run("watch-left");
    copyDevice(run);
    ASSERT_EQ(
        run.run(args(), std::string(kWatch) +
                            "at 66.25 tap-object MainGame/Canvas/PanelGameOver/Buttons/Cancel\n"
                            "at 70 dump {dir}/left.json\nat 70 quit\n"),
        0)
        << run.errors;
    const json left = run.json("left.json");
    EXPECT_EQ(left["scene"], "Map");
    EXPECT_FALSE(object(left, "Marker"));
    EXPECT_NEAR(left["time"].get<double>(), 70, 0.05);  // the game was never left waiting
}

// A kept run this game cannot show: the button stays hidden (or goes when pressed) and one line
// says why; nothing plays.
struct BadRun {
    const char* name;
    void (*spoil)(Replay& replay, std::string& bytes);
    const char* said;  // in the notice line; empty: no line
    bool offered;      // loads, so the button shows, and is refused when pressed
};

const BadRun kBadRuns[] = {
    {"none kept", [](Replay&, std::string& b) { b.clear(); }, "", false},
    {"truncated", [](Replay&, std::string& b) { b.resize(b.size() / 2); }, "cannot be shown",
     false},
    {"another version",
     [](Replay& r, std::string& b) {
         r.game = "0.9.0";
         b = engine::replay::encode(r);
     },
     "version 0.9.0", false},
    {"another level",
     [](Replay& r, std::string& b) {
         r.levelDef = R"({"Level":1,"MissionType":"SCORE","TargetScore":1000,"TimePlay":55})";
         b = engine::replay::encode(r);
     },
     "is not the game's level 1", false},
    {"no longer reproduces",
     [](Replay& r, std::string& b) {
         for (auto& ev : r.events)  // every tap a frame later
             if (ev.kind == engine::replay::Event::Kind::Input) ++ev.frame;
         b = engine::replay::encode(r);
     },
     "no longer plays back", true},
};

class WatchRefused : public Watch, public ::testing::WithParamInterface<BadRun> {};

TEST_P(WatchRefused, HidesTheButtonAndSaysWhyInOneLine) {
    HeadlessRun run("watch-refused");
    copyDevice(run);
    Replay kept;
    std::string bytes = keptBytes_, error;
    ASSERT_TRUE(engine::replay::parse(bytes, kept, error)) << error;
    GetParam().spoil(kept, bytes);
    if (bytes.empty())
        fs::remove(run.path(kKept));
    else
        std::ofstream(run.path(kKept), std::ios::binary) << bytes;
    ASSERT_EQ(run.run(args(), std::string("at ") + kAtRest + " dump {dir}/panel.json\n" + kWatch +
                                  "at 67 dump {dir}/pressed.json\nat 67 quit\n"),
              0)
        << run.errors;
    const json panel = run.json("panel.json"), pressed = run.json("pressed.json");
    EXPECT_EQ(shown(panel, kButton), GetParam().offered);
    EXPECT_FALSE(shown(pressed, kButton));
    const std::string line = text(pressed, "Notice/Strip/Text");
    if (*GetParam().said) {
        EXPECT_NE(line.find("Your best run of level 1"), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().said), std::string::npos) << line;
    } else {
        EXPECT_FALSE(object(pressed, "Notice"));
    }
    // Nothing plays: the live panel stays, on the game's own clock.
    EXPECT_FALSE(object(pressed, "Marker"));
    EXPECT_EQ(text(pressed, kMessage), "Level 1  failed");
    EXPECT_NEAR(pressed["time"].get<double>(), 67, 0.05);
}

INSTANTIATE_TEST_SUITE_P(KeptRuns, WatchRefused, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
