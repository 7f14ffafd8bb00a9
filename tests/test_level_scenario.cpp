#include <gtest/gtest.h>

#include "app/LevelScenario.h"
#include "board/GameControll.h"

namespace {

// A score level played for ten seconds past the board's start, with a tap each second.
std::string playTenSeconds(uint32_t seed) {
    scenario::Setup setup;
    setup.seed = seed;
    LevelScenario level(setup);
    level.open();
    if (!level.untilBoard()) return "no board";
    for (int i = 0; i < 10; ++i) {
        level.tapCell(i % 9, i % 7);
        level.step(60);
    }
    return level.state();
}

}  // namespace

TEST(LevelScenario, TheSameSetupPlaysTheSameAndAnotherSeedAnotherBoard) {
    const std::string first = playTenSeconds(3);
    EXPECT_EQ(playTenSeconds(3), first);
    EXPECT_NE(playTenSeconds(4), first);
    EXPECT_NE(first.find("\"grid\""), std::string::npos) << first;
}

TEST(LevelScenario, ATapNeedsATileAndIsReleasedInTheNextStep) {
    LevelScenario level({});
    level.open();
    EXPECT_FALSE(level.tapCell(0, 0)) << "no board before the countdown";
    ASSERT_NE(level.untilBoard(), nullptr);
    level.step(60);  // the tiles have landed
    ASSERT_TRUE(level.tapCell(4, 3));
    EXPECT_TRUE(level.engine().input().held());
    level.step();
    EXPECT_FALSE(level.engine().input().held());
}

TEST(LevelScenario, TheHashIsFnv1aOfTheState) {
    EXPECT_EQ(scenario::fnv1a(""), 14695981039346656037ull);
    EXPECT_EQ(scenario::fnv1a("a"), 0xaf63dc4c8601ec8cull);
}
