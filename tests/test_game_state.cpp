#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/Register.h"
#include "app/SimulatedPlay.h"
#include "board/GameControll.h"
#include "platform/core/Engine.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

using engine::CurrentEngine;
using engine::Engine;

namespace {

struct Play {
    int level, model, seed;
};

// Levels of both mission kinds, by models that win and lose them.
const Play kPlays[] = {{1, 2, 1}, {3, 0, 2}, {6, 1, 3}, {2, 2, 4}};

balance::Run play(const Play& p) {
    auto rows = simulator::levelRows(FC_CONTENT_DIR);
    return simulator::playOnce(FC_CONTENT_DIR, rows.at(static_cast<size_t>(p.level - 1)), p.model,
                               p.seed);
}

void expectSameRun(const balance::Run& a, const balance::Run& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.progress, b.progress);
    EXPECT_EQ(a.secondsLeftAtGoal, b.secondsLeftAtGoal);
}

}  // namespace

TEST(GameStatePerEngine, ANewEngineIsAFreshGame) {
    {
        Engine first(FC_CONTENT_DIR);
        GameData::Score() = 120;
        GameData::FirstStart() = false;
        GameControll::isGameOver() = true;
    }
    Engine second(FC_CONTENT_DIR);
    EXPECT_EQ(GameData::Score(), 0);
    EXPECT_TRUE(GameData::FirstStart());
    EXPECT_FALSE(GameControll::isGameOver());
    EXPECT_FALSE(SoundController::Intance());
}

TEST(GameStatePerEngine, TwoEnginesOnOneThreadHoldSeparateGames) {
    Engine a(FC_CONTENT_DIR);
    Engine b(FC_CONTENT_DIR);  // the newest is current
    GameData::Gold() = 9;
    GameControll::isPause() = true;
    {
        CurrentEngine use(a);
        EXPECT_EQ(GameData::Gold(), 0);
        EXPECT_FALSE(GameControll::isPause());
        GameData::Gold() = 4;
    }
    EXPECT_EQ(GameData::Gold(), 9);
    CurrentEngine use(a);
    EXPECT_EQ(GameData::Gold(), 4);
}

// Every level played at once on its own thread, each in its own engine, ends as it does alone.
TEST(GameStatePerEngine, LevelsPlayedOnSeveralThreadsAtOnceEndAsTheyDoAlone) {
    registerAllComponents();
    std::vector<balance::Run> alone, together(std::size(kPlays));
    for (const Play& p : kPlays) alone.push_back(play(p));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::size(kPlays); ++i)
        threads.emplace_back([&together, i] { together[i] = play(kPlays[i]); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(kPlays[i].level));
        expectSameRun(alone[i], together[i]);
    }
    EXPECT_NE(alone[0].score, alone[1].score) << "the plays differ, so a shared game would show";
}
