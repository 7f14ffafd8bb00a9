#include <gtest/gtest.h>

#include "platform/null/NullDisplay.h"
#include "platform/render/DrawList.h"
#include "tests/EngineFixture.h"

class NullScreen : public EngineFixture {};

TEST_F(NullScreen, RefusesAWindowInWords) {
    std::string error;
    EXPECT_EQ(engine::openNullDisplay(engine, {true, 0, 0}, error), nullptr);
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
}

TEST_F(NullScreen, SetsTheScreenSizeAskedForAndKeepsTheEnginesOtherwise) {
    std::string error;
    ASSERT_TRUE(engine::openNullDisplay(engine, {}, error)) << error;
    EXPECT_EQ(engine.screenWidth(), 480);
    EXPECT_EQ(engine.screenHeight(), 800);
    ASSERT_TRUE(engine::openNullDisplay(engine, {false, 390, 844}, error)) << error;
    EXPECT_EQ(engine.screenWidth(), 390);
    EXPECT_EQ(engine.screenHeight(), 844);
}

// Nothing is rasterised, and every capture says which file it could not write.
TEST_F(NullScreen, DrawsNothingAndRefusesCapturesNamingTheFile) {
    std::string error;
    auto screen = engine::openNullDisplay(engine, {}, error);
    ASSERT_TRUE(screen) << error;
    engine.drawHook = [&] { screen->draw(engine); };
    frames(3);
    EXPECT_EQ(screen->framesDrawn(), 0);
    EXPECT_FALSE(screen->isWindow());
    EXPECT_FALSE(screen->screenshot("shot.png", error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(screen->paintPng({}, "chart.png", error));
    EXPECT_NE(error.find("chart.png"), std::string::npos) << error;
}
