#include <gtest/gtest.h>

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
