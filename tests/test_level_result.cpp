#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "LevelWorld.h"
#include "StoreFile.h"
#include "level/MainGame.h"
#include "platform/ads/HouseAds.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

class LevelResult : public LevelWorld {
  protected:
    // Store entries other than the help's.
    std::vector<std::pair<std::string, int>> progress() {
        std::vector<std::pair<std::string, int>> out;
        for (auto& e : engine.store().entries())
            if (e.first != "FirstTime") out.push_back(e);
        return out;
    }
    bool shownIn(const std::string& name) { return shown(kGameOverPanel + name); }
};

struct Outcome {
    const char* name;
    std::vector<GameData::Collection> fruits;  // empty: score mission with target 1000
    int score, num1, num2;
    bool completed;
    std::vector<const char*> counts;
};

TEST_F(LevelResult, JudgesTheMission) {
    const std::vector<Outcome> cases = {
        {"score short by 10", {}, 990, 0, 0, false, {}},
        {"score on target", {}, 1000, 0, 0, true, {}},
        {"one fruit exactly", {need(GameData::TAO, 20)}, 0, 20, 0, true, {"20/20"}},
        {"one fruit beyond", {need(GameData::TAO, 20)}, 0, 25, 0, true, {"25/20"}},
        {"one fruit short", {need(GameData::TAO, 20)}, 0, 19, 0, false, {"19/20\n1 short"}},
        {"second short",
         {need(GameData::TAO, 10), need(GameData::OT, 8)},
         0,
         10,
         7,
         false,
         {"10/10", "7/8\n1 short"}},
        {"first short",
         {need(GameData::TAO, 10), need(GameData::OT, 8)},
         0,
         9,
         30,
         false,
         {"9/10\n1 short", "30/8"}},
        {"both met",
         {need(GameData::TAO, 10), need(GameData::OT, 8)},
         0,
         12,
         8,
         true,
         {"12/10", "8/8"}},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setStore(engine::Store::inMemory());
        if (c.fruits.empty())
            scoreLevel(5, 1000);
        else
            collectLevel(5, c.fruits);
        openLevel();
        untilBoard();
        GameData::Score() = c.score;
        GameData::NumKeo1() = c.num1;
        GameData::NumKeo2() = c.num2;
        endLevel(1.5);
        EXPECT_EQ(textAt(kGameOverPanel + "Score"), "Score\n" + std::to_string(c.score));
        EXPECT_EQ(textAt(kGameOverPanel + "ThongBao"),
                  c.completed ? "Level 5  completed" : "Level 5  failed");
        EXPECT_EQ(shownIn("Buttons/ReplayWenWin"), c.completed);
        EXPECT_EQ(shownIn("Buttons/Next"), c.completed);
        EXPECT_EQ(shownIn("Buttons/ReplayWenFailed"), !c.completed);
        EXPECT_TRUE(shownIn("Buttons/Cancel"));
        EXPECT_EQ(shownIn("Target"), c.fruits.empty());
        if (c.fruits.empty()) {
            EXPECT_EQ(textAt(kGameOverPanel + "Target"),
                      c.completed ? "Target\n1000" : "Target\n1000\n10 short");
        }
        const char* fruits[] = {"Row/keo1", "Row/keo2"};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(shownIn(fruits[i]), i < c.counts.size()) << fruits[i];
            if (i < c.counts.size()) {
                EXPECT_EQ(textAt(kGameOverPanel + fruits[i] + "/Count"), c.counts[i]);
            }
        }
        using Entries = std::vector<std::pair<std::string, int>>;
        // The level has no star thresholds: completing it earns the one star. A failure counts
        // towards the softening of the next attempts.
        const Entries written = {{"BEST", 5}, {"HIGH5", c.score}, {"LEVEL5", 5}, {"STAR5", 1}};
        const Entries failed = {{"TRIES5", 1}};
        EXPECT_EQ(progress(), c.completed ? written : failed);
    }
}

TEST_F(LevelResult, TheBackgroundFillsAndTheOutcomeIsJudgedAndSoundsOnce) {
    scoreLevel(2, 1000);
    openLevel();
    untilBoard();
    GameData::Score() = 990;
    auto* overlay = at("Canvas/PanelGameOver").GetComponent<engine::Image>();
    board()->EndLevel();
    const double end = engine.unscaledTime();
    until(end + 0.9);
    EXPECT_TRUE(shown("Canvas/PanelGameOver"));
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
    EXPECT_FALSE(shownIn("BG_GameOver"));
    until(end + 1.1);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.75f);
    EXPECT_LT(fillAt(kGameOverPanel + "BG_GameOver"), 0.2f);
    until(end + 3);
    EXPECT_FLOAT_EQ(fillAt(kGameOverPanel + "BG_GameOver"), 1.0f);
    EXPECT_EQ(count("FAIL"), 1);
    EXPECT_EQ(count("WIN"), 0);
    GameData::Score() = 1000;  // after the end: the level was told over with 990
    until(end + 5);
    EXPECT_EQ(count("FAIL"), 1);
    EXPECT_EQ(count("WIN"), 0);
    EXPECT_EQ(textAt(kGameOverPanel + "ThongBao"), "Level 2  failed");
    EXPECT_FALSE(shownIn("Buttons/ReplayWenWin"));
    EXPECT_FALSE(shownIn("Buttons/Next"));
    EXPECT_TRUE(shownIn("Buttons/ReplayWenFailed"));
    const std::vector<std::pair<std::string, int>> counted = {{"TRIES2", 1}};
    EXPECT_EQ(progress(), counted) << "only the failure, counted once";
}

// A still window rests until the engine has work due: the background still fills in over a
// second, a frame at a time, as the player watches.
TEST_F(LevelResult, InARestingWindowTheBackgroundFillsFrameByFrame) {
    scoreLevel(2, 1000);
    openLevel();
    untilBoard();
    board()->EndLevel();
    const double end = engine.unscaledTime();
    std::set<float> fills;
    while (engine.unscaledTime() < end + 2.5) {
        const double rest = engine.secondsToNextStep();
        engine.step(rest > 1.0 / 60 ? rest : 1.0 / 60);
        fills.insert(fillAt(kGameOverPanel + "BG_GameOver"));
    }
    EXPECT_EQ(*fills.rbegin(), 1.0f);
    EXPECT_GE(fills.size(), 50u) << "a fill in a few big steps";
}

// Points of a group removed just before the end are still counting up when the level ends: the
// result counts them all.
TEST_F(LevelResult, PointsStillCountingUpAtTheEndAreJudged) {
    scoreLevel(2, 1000);
    openLevel();
    untilBoard();
    until(engine.unscaledTime() + 1);
    ASSERT_TRUE(tapLargestGroup());
    frames(1);
    ASSERT_GT(GameControll::pendingPoints(), 0);
    const int total = GameData::Score() + GameControll::pendingPoints();
    GameData::TargetScore() = total;
    endLevel(1.5);
    EXPECT_EQ(textAt(kGameOverPanel + "Score"), "Score\n" + std::to_string(total));
    EXPECT_EQ(textAt(kGameOverPanel + "ThongBao"), "Level 2  completed");
}

TEST_F(LevelResult, AWonLevelsResultsAreOneCommit) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("fc_level_commit_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "progress.sqlite").string();
    engine.setStore(std::make_unique<engine::Store>(path, nullptr));
    scoreLevel(4, 1000);
    openLevel();
    untilBoard();
    engine.store().Save();
    const unsigned before = changeCounter(path);
    GameData::Score() = 1200;
    endLevel(1.5);
    EXPECT_EQ(changeCounter(path), before + 1);  // a crash keeps all four or none
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(progress(), (Entries{{"BEST", 4}, {"HIGH4", 1200}, {"LEVEL4", 4}, {"STAR4", 1}}));
    engine.setStore(engine::Store::inMemory());
    std::filesystem::remove_all(folder);
}

TEST_F(LevelResult, LeavingBeforeTheFirstRefreshSavesNothing) {
    scoreLevel(3, 0);
    openLevel();
    untilBoard();
    endLevel(0.5);
    click(kGameOverPanel + "Buttons/Cancel");
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "Map");
    EXPECT_TRUE(progress().empty());
    EXPECT_FALSE(GameData::NextLevel());
}

TEST_F(LevelResult, EverySecondPressAsksForAnInterstitial) {
    openLevel();
    untilBoard();
    endLevel(1.5);
    auto* ads = engine.FindObjectOfType<engine::ads::HouseAds>();
    ASSERT_NE(ads, nullptr);
    click(kGameOverPanel + "Buttons/Next");
    frames(1);
    EXPECT_EQ(ads->interstitialOnScreen(), nullptr);
    click(kGameOverPanel + "Buttons/Cancel");
    frames(1);
    EXPECT_NE(ads->interstitialOnScreen(), nullptr);
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "Map");
    EXPECT_TRUE(GameData::NextLevel());  // the first background load wins
}

// A player still tapping at the board when the level ends must not land on Replay: the buttons
// take a press only when it begins 0.4 s after the panel has come to rest.
TEST_F(LevelResult, LateTapsOnTheComingPanelAreNobodys) {
    scoreLevel(1, 100000, 20);
    openLevel();
    untilBoard();
    const std::string replay = kGameOverPanel + "Buttons/ReplayWenFailed";
    auto replayed = [&] { return MainGame::isrestart(); };
    endLevel(0.5);
    // Pressed before the buttons were there, held until the panel is at rest.
    const engine::Vec2 at = engine.viewport().toScreen(engine::Vec2{183, 608});
    engine.input().press(at);
    until(engine.unscaledTime() + 1.2);
    ASSERT_TRUE(shown(replay));
    EXPECT_LT(fillAt(kGameOverPanel + "BG_GameOver"), 1.0f) << "the panel is still coming in";
    tap(replay);  // during the slide
    EXPECT_FALSE(replayed()) << "a press during the slide";
    while (fillAt(kGameOverPanel + "BG_GameOver") < 1.0f) frames(1);
    const double rest = engine.unscaledTime();
    engine.input().release(at);
    frames(1);
    EXPECT_FALSE(replayed()) << "a press begun before the buttons showed";
    until(rest + 0.3);
    tap(replay);
    EXPECT_FALSE(replayed()) << "a press within the guard";
    EXPECT_EQ(engine.sceneName(), "MainGame");
    until(rest + 0.45);
    tap(replay);
    EXPECT_TRUE(replayed()) << "a press after the guard";
}

struct Leave {
    const char* button;
    const char* scene;
    bool nextLevel, restart;
};

class LevelResultLeave : public LevelResult, public ::testing::WithParamInterface<Leave> {};

TEST_P(LevelResultLeave, ButtonsReplayGoToTheNextLevelOrBackToTheMenu) {
    const Leave& c = GetParam();
    scoreLevel(6, 0);
    openLevel();
    untilBoard();
    endLevel(1.5);
    const int eats = count("EAT");
    click(kGameOverPanel + "Buttons/" + c.button);
    frames(1);
    EXPECT_EQ(count("EAT"), eats + 1);
    if (c.restart) {
        EXPECT_EQ(engine.sceneName(), "MainGame");
        frames(2);
        EXPECT_FALSE(shown("Canvas/panelGray"));  // no start delay
    } else {
        EXPECT_EQ(engine.sceneName(), "MainGame");  // still loading in the background
        until(engine.unscaledTime() + 0.5);
        EXPECT_EQ(engine.sceneName(), c.scene);
    }
    EXPECT_EQ(GameData::NextLevel(), c.nextLevel);
    EXPECT_EQ(MainGame::isrestart(), c.restart);
}
INSTANTIATE_TEST_SUITE_P(Buttons, LevelResultLeave,
                         ::testing::Values(Leave{"ReplayWenFailed", "MainGame", false, true},
                                           Leave{"ReplayWenWin", "MainGame", false, true},
                                           Leave{"Next", "Map", true, false},
                                           Leave{"Cancel", "Map", false, false}),
                         [](const ::testing::TestParamInfo<Leave>& info) {
                             return std::string(info.param.button);
                         });

}  // namespace
