#include <gtest/gtest.h>

#include "board/GameControll.h"
#include "platform/core/Engine.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

using engine::CurrentEngine;
using engine::Engine;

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
