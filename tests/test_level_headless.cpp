#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

namespace {

// Active flag and text of a scene object in a dump; a missing object fails the test.
struct Seen {
    bool active = false;
    std::string text;
};

Seen objectIn(const nlohmann::json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return {o["active"].get<bool>(), o.value("text", "")};
    ADD_FAILURE() << "no object " << path;
    return {};
}

const char* const kScript = R"(# one level from the popup to the result, then a replay
at 2 dump {dir}/popup.json
at 2 screenshot {dir}/popup.png
at 3 tap-object MainGame/Canvas/help
at 5 dump {dir}/countdown.json
at 5 screenshot {dir}/countdown.png
at 8 autoplay 0.4
at 12 dump {dir}/play.json
at 12 screenshot {dir}/play.png
at 12.5 autoplay off
at 12.5 tap-object MainGame/Canvas/HUD/BtnPause
at 13.5 dump {dir}/pause.json
at 13.5 screenshot {dir}/pause.png
at 14 tap-object MainGame/Canvas/PanelPause/Box/BtnResume
at 14.5 autoplay 0.4
at 26 dump {dir}/result.json
at 26 screenshot {dir}/result.png
at 26.5 tap-object MainGame/Canvas/PanelGameOver/Buttons/ReplayWenWin
at 27 dump {dir}/replay.json
at 27 quit
)";

TEST(LevelHeadless, PlaysALevelFromThePopupToTheResultAndReplays) {
    HeadlessRun run("level");
    const std::string level =
        R"('{"Level":3,"MissionType":"SCORE","TargetScore":150,"TimePlay":12}')";
    ASSERT_EQ(run.run("--scene MainGame --seed 7 --clock 2026-12-23T10:00:00 --level-def " + level,
                      kScript),
              0)
        << run.errors;

    for (const char* shot : {"popup.png", "countdown.png", "play.png", "pause.png", "result.png"})
        EXPECT_GT(std::filesystem::file_size(run.path(shot)), 20000u) << shot;

    auto popup = run.json("popup.json");
    EXPECT_EQ(popup["scene"], "MainGame");
    EXPECT_TRUE(objectIn(popup, "Canvas/p").active);
    EXPECT_EQ(objectIn(popup, "Canvas/p/Target").text, "150");
    EXPECT_TRUE(objectIn(popup, "Canvas/help").active);
    EXPECT_FALSE(objectIn(popup, "Canvas/panelGray").active);
    EXPECT_EQ(objectIn(popup, "Canvas/HUD/Ribbon/LevelText").text, "Level3");
    EXPECT_EQ(popup["store"]["FirstTime"], 1);

    auto countdown = run.json("countdown.json");
    EXPECT_EQ(objectIn(countdown, "Canvas/txtStart").text, "3");
    EXPECT_FALSE(objectIn(countdown, "Canvas/help").active);
    EXPECT_FALSE(objectIn(countdown, "Canvas/p").active);

    auto play = run.json("play.json");
    EXPECT_EQ(objectIn(play, "Canvas/txtStart").text, "");
    EXPECT_EQ(objectIn(play, "Canvas/HUD/MissionPanel/target").text, "Target: 150");
    EXPECT_EQ(objectIn(play, "Canvas/HUD/ScorePanel/txtScore").text,
              "Score " + std::to_string(play["GameData"]["Score"].get<int>()));
    EXPECT_GT(play["GameData"]["Score"].get<int>(), 0);

    auto pause = run.json("pause.json");
    EXPECT_TRUE(objectIn(pause, "Canvas/PanelPause").active);

    auto result = run.json("result.json");
    const int score = result["GameData"]["Score"];
    EXPECT_GE(score, 150);
    EXPECT_EQ(objectIn(result, "Canvas/PanelGameOver/ThongBao").text, "Level 3  completed");
    EXPECT_EQ(objectIn(result, "Canvas/PanelGameOver/Score").text,
              "Score\n" + std::to_string(score));
    EXPECT_EQ(objectIn(result, "Canvas/HUD/TimeBar/timeText").text, "Time's Up!");
    EXPECT_EQ(result["store"]["LEVEL3"], 3);
    EXPECT_EQ(result["store"]["HIGH3"], score);
    EXPECT_EQ(result["store"]["BEST"], 3);

    auto replay = run.json("replay.json");
    EXPECT_EQ(replay["scene"], "MainGame");
    EXPECT_EQ(replay["GameData"]["Score"], 0);
    EXPECT_TRUE(objectIn(replay, "Canvas/p").active);
    EXPECT_FALSE(objectIn(replay, "Canvas/panelGray").active);  // no start delay on a replay
    EXPECT_FALSE(objectIn(replay, "Canvas/help").active);
    EXPECT_FALSE(objectIn(replay, "Canvas/PanelGameOver").active);
}

}  // namespace
