#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "level/MainGame.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/render/DrawList.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kGray = "Canvas/panelGray";
const char* const kCount = "Canvas/txtStart";

class LevelStart : public LevelWorld {};

struct Prep {
    bool x2;
    int timePlay, timePlus;
    int baseScore, levelTime;
};

TEST_F(LevelStart, PreparesTheStateAndSpendsTheBoosters) {
    for (const Prep& c : std::vector<Prep>{{false, 60, 0, 10, 60},
                                           {true, 60, 0, 20, 60},
                                           {false, 45, 15, 10, 60},
                                           {true, 30, 20, 20, 50}}) {
        SCOPED_TRACE("x2 " + std::to_string(c.x2) + " time " + std::to_string(c.timePlay) + "+" +
                     std::to_string(c.timePlus));
        scoreLevel(3, 500, c.timePlay);
        GameData::X2() = c.x2;
        GameData::TimePlus() = c.timePlus;
        GameData::Score() = 770;
        GameData::NumKeo1() = 4;
        GameData::NumKeo2() = 9;
        openLevel();
        EXPECT_EQ(GameData::Score(), 0);
        EXPECT_EQ(GameData::NumKeo1(), 0);
        EXPECT_EQ(GameData::NumKeo2(), 0);
        EXPECT_EQ(GameData::BaseScore(), c.baseScore);
        EXPECT_FALSE(GameData::X2());
        EXPECT_EQ(GameData::TimePlay(), c.levelTime);
        EXPECT_EQ(GameData::TimePlus(), 0);
        EXPECT_EQ(GameData::TypePlay(), 2);
        EXPECT_EQ(GameData::MaxRow(), 9);
        EXPECT_GT(GameData::templateCount(), 0u);
    }
}

TEST_F(LevelStart, AReplayKeepsTheExtraTimeButNotTheDoubleScore) {
    GameData::X2() = true;
    GameData::TimePlus() = 15;
    openLevel();
    ASSERT_EQ(GameData::BaseScore(), 20);
    GameData::Score() = 300;
    MainGame::isrestart() = true;
    engine.ReloadScene();
    frames(1);
    EXPECT_EQ(GameData::BaseScore(), 10);
    EXPECT_EQ(GameData::TimePlay(), 75);
    EXPECT_EQ(GameData::Score(), 0);
}

struct Timeline {
    bool replay;
    double grayOff, boardAt;
};

// What the player sees of a level start, frame by frame.
struct Seen {
    double grayOff = -1, boardAt = -1;
    std::vector<std::string> counts;  // the countdown texts, repeats folded
};

TEST_F(LevelStart, CountsDownFromSixAndHandsOverTheHud) {
    for (const Timeline& c : {Timeline{false, 1.45, 7.45}, Timeline{true, 2 * kFrame, 6.0}}) {
        SCOPED_TRACE(c.replay ? "replay" : "from the map");
        MainGame::isrestart() = c.replay;
        openLevel();
        const double opened = engine.unscaledTime();
        Seen seen;
        while (engine.unscaledTime() - opened < 9) {
            engine.step(kFrame);
            double t = engine.unscaledTime() - opened;
            if (seen.grayOff < 0 && !shown(kGray)) seen.grayOff = t;
            if (seen.boardAt < 0 && board()) seen.boardAt = t;
            std::string s = textAt(kCount);
            if (seen.counts.empty() || seen.counts.back() != s) seen.counts.push_back(s);
            if (!board()) {
                EXPECT_FALSE(shown("Canvas/HUD/MissionPanel/target"));
                EXPECT_FALSE(shown("Canvas/HUD/MissionPanel/Row/keo1"));
            }
        }
        EXPECT_NEAR(seen.grayOff, c.grayOff, 1.5 * kFrame);
        EXPECT_NEAR(seen.boardAt, c.boardAt, 3 * kFrame);
        EXPECT_EQ(seen.counts, (std::vector<std::string>{"", "6", "5", "4", "3", "2", "1", ""}));
        GameControll* b = board();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Target.get(), &at("Canvas/HUD/MissionPanel/target"));
        EXPECT_EQ(b->Keo1.get(), &at("Canvas/HUD/MissionPanel/Row/keo1"));
        EXPECT_EQ(b->Keo2.get(), &at("Canvas/HUD/MissionPanel/Row/keo2"));
        EXPECT_EQ(b->txtTimer.get(),
                  at("Canvas/HUD/TimeBar/TimerBox/Timer").GetComponent<engine::Text>());
        EXPECT_EQ(b->txtScore.get(),
                  at("Canvas/HUD/ScorePanel/txtScore").GetComponent<engine::Text>());
        EXPECT_EQ(b->PanelGameOver.get(), &at("Canvas/PanelGameOver"));
        EXPECT_EQ(b->PanelPause.get(), &at("Canvas/PanelPause"));
        EXPECT_EQ(&b->gameObject(), &at("Level"));
        EXPECT_FALSE(GameControll::isGameOver());
        EXPECT_FALSE(GameControll::isPause());
    }
}

TEST_F(LevelStart, AfterOneReplayEveryLevelStartsWithoutTheDelay) {
    MainGame::isrestart() = true;
    engine.LoadSceneNow("Map");
    engine.LoadScene("MainGame");
    frames(1);
    frames(2);
    EXPECT_FALSE(shown(kGray));
    EXPECT_TRUE(MainGame::isrestart());
}

TEST_F(LevelStart, LongFramesSkipNumbersAndNeverLeaveZero) {
    openLevel();
    std::vector<std::string> counts;
    for (int i = 0; i < 8 && !board(); ++i) {
        engine.step(1.5);
        std::string s = textAt(kCount);
        if (!s.empty()) counts.push_back(s);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "2"}));
    EXPECT_NE(board(), nullptr);
    EXPECT_EQ(textAt(kCount), "");
}

struct Tune {
    int hour, minute;
    const char* clip;
};

TEST_F(LevelStart, TheLevelTuneFollowsTheLocalHour) {
    for (const Tune& c : {Tune{5, 59, "BACKGROUND_NIGHT"}, Tune{6, 0, "BACKGROUND_MORNING"},
                          Tune{18, 59, "BACKGROUND_MORNING"}, Tune{19, 0, "BACKGROUND_NIGHT"}}) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        setClock(c.hour, c.minute);
        const int before = count(c.clip);
        const int tunes = count("BACKGROUND_NIGHT") + count("BACKGROUND_MORNING");
        openLevel();
        until(engine.unscaledTime() + 1.4);
        EXPECT_EQ(count("BACKGROUND_NIGHT") + count("BACKGROUND_MORNING"), tunes);
        until(engine.unscaledTime() + 0.1);
        EXPECT_EQ(count(c.clip), before + 1);
    }
}

}  // namespace

// As the board first fills, tiles slide in from beyond its right side: what shows of them
// stays over the board's columns, never beside its frame.
TEST_F(LevelStart, TilesComingInShowOnlyOverTheBoard) {
    openLevel();
    untilBoard();
    const GameControll* b = board();
    ASSERT_NE(b, nullptr);
    bool cameFromBeside = false;
    for (int f = 0; f < 90; ++f) {
        std::set<const engine::Sprite*> tiles;
        for (int r = 0; r < b->rows(); ++r)
            for (int c = 0; c < b->columns(); ++c)
                if (engine::GameObject* k = b->keoAt(r, c))
                    tiles.insert(k->GetComponentInChildren<engine::SpriteRenderer>()->sprite.get());
        engine::DrawList list;
        engine::buildDrawList(engine, list);
        float left = 0, right = 0;
        for (const auto& item : list.items)
            if (item.sprite && item.sprite->name == "ui/board_bg") {
                left = item.dst.x;
                right = item.dst.x + item.dst.w;
            }
        ASSERT_LT(left, right) << "the board's frame is drawn";
        for (const auto& item : list.items) {
            if (!item.sprite || !tiles.count(item.sprite.get())) continue;
            cameFromBeside = cameFromBeside || item.dst.x + item.dst.w > right;
            ASSERT_GE(item.clip.w, 0) << "a tile is clipped";
            EXPECT_GE(std::max(item.dst.x, item.clip.x), left - 1) << "frame " << f;
            EXPECT_LE(std::min(item.dst.x + item.dst.w, item.clip.x + item.clip.w), right + 1)
                << "frame " << f;
        }
        frames(1);
    }
    EXPECT_TRUE(cameFromBeside) << "the fill starts beside the board";
}
