#include <gtest/gtest.h>

#include "tests/HeadlessRun.h"

// The same seed, clock and script give the same game, frame for frame.
TEST(Determinism, ASeededScriptedLevelPlaysTheSameTwice) {
    const std::string args =
        R"(--scene MainGame --seed 42 --fps 60 --clock 2026-12-23T15:00:00 --level-def )"
        R"('{"Level":5,"MissionType":"COLLECTION","TimePlay":30,"Collection":)"
        R"([{"KeoCollection":"TAO","Count":7},{"KeoCollection":"OT","Count":7}]}')";
    const std::string script =
        "at 9 autoplay 0.45\nat 25 tap-cell 4 3\nat 45 dump {dir}/d.json\nat 45 quit\n";
    nlohmann::json runs[2];
    for (auto& d : runs) {
        HeadlessRun r("determinism");
        ASSERT_EQ(r.run(args, script), 0) << r.errors;
        d = r.json("d.json");
    }
    EXPECT_GT(runs[0]["GameData"]["NumKeo1"].get<int>(), 0);
    EXPECT_EQ(runs[0]["board"], runs[1]["board"]);
    EXPECT_EQ(runs[0]["GameData"], runs[1]["GameData"]);
    EXPECT_EQ(runs[0]["store"], runs[1]["store"]);
    EXPECT_EQ(runs[0]["log"], runs[1]["log"]);
}
