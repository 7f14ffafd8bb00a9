#include <gtest/gtest.h>

#include <string>

#include "LevelWorld.h"
#include "board/BoardGroups.h"
#include "board/IdleHint.h"
#include "level/LodingTime.h"
#include "level/MainGame.h"
#include "level/Softening.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "state/PlayerPrefsControll.h"

namespace {

const char* const kFill = "Canvas/HUD/TimeBar/Fill";

class LevelHelp : public LevelWorld {
  protected:
    IdleHint* hint() { return board() ? board()->gameObject().GetComponent<IdleHint>() : nullptr; }
    // Steps until the board takes taps, and returns when that was.
    double untilTapsAccepted() {
        untilBoard();
        stepUntil([this] { return board()->acceptsTaps(); });
        return engine.unscaledTime();
    }
    // Steps until `done` holds, for at most a minute of game time.
    template <class Done>
    void stepUntil(Done done) {
        const double limit = engine.unscaledTime() + 60;
        while (!done() && engine.unscaledTime() < limit) frames(1);
        ASSERT_TRUE(done());
    }
    float opacityOf(engine::GameObject& tile) {
        return tile.GetComponentInChildren<engine::SpriteRenderer>()->color.a;
    }
};

TEST(Softening, AddsATenthOfTheTimeForEachFailureAfterTheFirstUpToThreeTenths) {
    struct Case {
        int failures, extra;
        const char* card;
    } cases[] = {{0, 0, ""},
                 {1, 0, ""},
                 {2, 6, "+6 s after 2 tries"},
                 {3, 12, "+12 s after 3 tries"},
                 {4, 18, "+18 s after 4 tries"},
                 {9, 18, "+18 s after 9 tries"}};
    for (const Case& c : cases) {
        EXPECT_EQ(softening::extraSeconds(60, c.failures), c.extra) << c.failures;
        EXPECT_EQ(softening::cardText(60, c.failures), c.card) << c.failures;
    }
}

TEST_F(LevelHelp, TheIdleHintPulsesTheBestGroupAfterFiveSecondsUntilTheNextTap) {
    GameData::Collection tao(GameData::TAO);
    tao.Count = 50;
    collectLevel(3, {tao});
    openLevel();
    const double ready = untilTapsAccepted();
    until(ready + IdleHint::kIdleSeconds - 0.1);
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->pulsing().empty()) << "not before five seconds";
    until(ready + IdleHint::kIdleSeconds + 0.1);
    const auto tiles = hint()->pulsing();
    ASSERT_GE(tiles.size(), 3u);
    const auto groups = board_groups::find(*board(), board_groups::Seen::AtRest);
    const auto& best = board_groups::best(groups, board_groups::stillNeeded());
    EXPECT_EQ(tiles.size(), static_cast<size_t>(best.size)) << "the best group for the mission";
    until(engine.unscaledTime() + IdleHint::kPulseSeconds / 2);
    EXPECT_LT(opacityOf(*tiles[0]), 0.7f) << "it pulses";
    tapLargestGroup();
    EXPECT_TRUE(hint()->pulsing().empty());
    for (const auto& tile : tiles) {
        if (!tile) continue;  // removed by the tap
        EXPECT_FLOAT_EQ(opacityOf(*tile), 1.0f);
    }
}

TEST_F(LevelHelp, AfterTwoFailuresInARowTheNextAttemptGetsMoreTimeAndAReplayDoesNotAddItTwice) {
    engine.store().SetInt("TRIES4", 2);
    scoreLevel(4, 100000, 60);
    openLevel();
    EXPECT_EQ(GameData::TimePlay(), 66);
    GameData::TimePlus() = 15;  // a booster bought for the replay
    engine.store().SetInt("TRIES4", 3);
    MainGame::isrestart() = true;
    MainGame::PrepareLevel();
    EXPECT_EQ(GameData::TimePlay(), 60 + 15 + 15) << "a fifth of the time as played, 75 s";
    engine.store().SetInt("TRIES4", 0);
    MainGame::PrepareLevel();
    EXPECT_EQ(GameData::TimePlay(), 75) << "a win ends the softening, the bought seconds stay";
}

TEST_F(LevelHelp, AFailureCountsOnceAndAWinClearsTheCount) {
    scoreLevel(4, 1000, 60);
    openLevel();
    untilBoard();
    GameData::Score() = 10;
    endLevel(3);
    EXPECT_EQ(PlayerPrefsControll::GetTries(4), 1) << "the panel judges every frame, counts once";
    engine.setStore(engine::Store::inMemory());
    engine.store().SetInt("TRIES4", 3);
    openLevel();
    untilBoard();
    GameData::Score() = 5000;
    endLevel(2);
    EXPECT_EQ(PlayerPrefsControll::GetTries(4), 0);
}

TEST_F(LevelHelp, TheLastFiveSecondsTurnTheBarRedAndTickOncePerSecond) {
    scoreLevel(2, 100000, 12);
    openLevel();
    untilBoard();
    auto* bar = at(kFill).GetComponent<engine::Image>();
    const engine::Color normal = bar->color;
    stepUntil([&] { return board()->shownSeconds() > LodingTime::kWarnSeconds + 1; });
    stepUntil([&] { return board()->shownSeconds() == LodingTime::kWarnSeconds + 1; });
    EXPECT_EQ(count("TICK"), 0);
    EXPECT_FLOAT_EQ(bar->color.g, normal.g);
    stepUntil([&] { return board()->shownSeconds() == LodingTime::kWarnSeconds; });
    frames(2);
    EXPECT_GT(bar->color.r, 0.85f);
    EXPECT_LT(bar->color.g, 0.5f) << "red";
    const float first = bar->color.g;
    frames(8);
    EXPECT_NE(bar->color.g, first) << "and pulsing";
    stepUntil([] { return GameControll::isGameOver(); });
    frames(5);
    EXPECT_EQ(count("TICK"), LodingTime::kWarnSeconds) << "one tick a second: 5 4 3 2 1";
    EXPECT_FLOAT_EQ(bar->color.g, normal.g) << "the bar's own colour after the end";
}

}  // namespace
