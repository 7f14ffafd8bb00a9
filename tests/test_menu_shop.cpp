#include "MapWorld.h"
#include "platform/components/AudioSource.h"
#include "platform/store/Store.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

using namespace engine;

namespace {
const char* kShop = "Canvas/Shop";
const char* kX2 = "Canvas/Shop/Panel/X2";
const char* kTime = "Canvas/Shop/Panel/Time";
const char* kInfo = "Canvas/Shop/Panel/Info";
const char* kPlay = "Canvas/Shop/Panel/Play";
const char* kGray = "Canvas/Shop/Panel/Gray";
const char* kMessage = "You don't enough coin";
}  // namespace

// The shop of level 1 on a first run: 5 gold, double score for 3, 15 more seconds for 2.
class MenuShop : public MapWorld {
  protected:
    void openShop(int gold) {
        openWorldMap();
        GameData::Gold() = gold;
        tap(card(1));
        ASSERT_TRUE(shown(kShop));
    }
    bool bought(const char* booster, const std::string& picture) {
        return !interactable(booster) && spriteAt(booster) == picture + "_bought";
    }
};

TEST_F(MenuShop, PricesAreShownAndAFirstRunAffordsABooster) {
    openShop(5);
    EXPECT_EQ(textAt(std::string(kX2) + "/Price/Value"), "3");
    EXPECT_EQ(textAt(std::string(kTime) + "/Price/Value"), "2");
    EXPECT_EQ(textAt(kInfo), "");
    EXPECT_TRUE(interactable(kX2));
    EXPECT_EQ(spriteAt(kX2), "ui/booster_x2");
}

TEST_F(MenuShop, ExactGoldBuysTheBoosterAndLeavesZero) {
    openShop(3);
    tap(kX2);
    EXPECT_TRUE(GameData::X2());
    EXPECT_EQ(GameData::Gold(), 0);
    EXPECT_EQ(engine.store().GetInt("Gold"), 0);
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "0");
    EXPECT_TRUE(bought(kX2, "ui/booster_x2"));
    tap(kX2);  // disabled now
    EXPECT_EQ(GameData::Gold(), 0);
    EXPECT_EQ(textAt(kInfo), "");
}

TEST_F(MenuShop, TheBalanceDropsInTheFrameOfThePurchase) {
    openShop(5);
    tap(kTime);
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "3");
    EXPECT_EQ(engine.store().GetInt("Gold"), 3);
    EXPECT_EQ(GameData::TimePlus(), 15);
}

TEST_F(MenuShop, TooLittleGoldShowsTheMessageForTwoSeconds) {
    openShop(2);
    tap(kX2);
    double failedAt = engine.unscaledTime();
    EXPECT_EQ(textAt(kInfo), kMessage);
    EXPECT_FALSE(GameData::X2());
    EXPECT_EQ(GameData::Gold(), 2);
    EXPECT_TRUE(interactable(kX2));
    until(failedAt + 1.0);
    tap(kX2);  // a second try: the first clear still comes 2 s after the first
    until(failedAt + 1.95);
    EXPECT_EQ(textAt(kInfo), kMessage);
    until(failedAt + 2.05);
    EXPECT_EQ(textAt(kInfo), "");
    until(failedAt + 2.9);
    tap(kX2);
    EXPECT_EQ(textAt(kInfo), kMessage);
    until(failedAt + 3.05);
    EXPECT_EQ(textAt(kInfo), "") << "the second try's clear is not cancelled by the third";
}

TEST_F(MenuShop, ABoughtBoosterStaysBoughtWhenAnotherLevelIsOpened) {
    engine.store().SetInt("LEVEL1", 1);
    openShop(5);
    tap(kTime);
    back();  // the shop closes and the main menu shows
    tap("Canvas/Menu/Play");
    tap(card(2));
    ASSERT_TRUE(shown(kShop));
    frames(1);
    EXPECT_TRUE(bought(kTime, "ui/booster_time"));
    EXPECT_TRUE(interactable(kX2));
    EXPECT_EQ(GameData::TimePlus(), 15);
    EXPECT_EQ(GameData::Level(), 2);
}

TEST_F(MenuShop, BothBoostersApplyToTheNextLevel) {
    openShop(5);
    tap(kX2);
    tap(kTime);
    EXPECT_EQ(GameData::Gold(), 0);
    tap(kPlay);
    EXPECT_TRUE(shown(kGray));
    double pressed = engine.unscaledTime();
    until(pressed + 1.3);
    EXPECT_FALSE(engine.backgroundLoadPending());
    until(pressed + 1.45);
    EXPECT_TRUE(engine.backgroundLoadPending());
    EXPECT_EQ(engine.sceneName(), "Map") << "the map runs on while the level loads";
    until(pressed + 2.0);
    ASSERT_EQ(engine.sceneName(), "MainGame");
    EXPECT_EQ(GameData::BaseScore(), 20);
    EXPECT_EQ(GameData::TimePlay(), 55 + 15);
    EXPECT_FALSE(GameData::X2());
    EXPECT_EQ(GameData::TimePlus(), 0);
}

TEST_F(MenuShop, PlayStopsTheMenuTuneBeforeTheLevelLoads) {
    openShop(5);
    until(3.7);
    AudioSource* tune = SoundController::Intance()->sourceOf(SoundController::MAINMENU_MORNING);
    ASSERT_TRUE(tune->isPlaying());
    tap(kPlay);
    until(engine.unscaledTime() + 1.3);
    EXPECT_TRUE(tune->isPlaying());
    until(engine.unscaledTime() + 0.15);
    EXPECT_FALSE(tune->isPlaying());
}

TEST_F(MenuShop, BackKeyDuringTheWaitCancelsTheLoad) {
    openShop(5);
    tap(kPlay);
    double pressed = engine.unscaledTime();
    until(pressed + 0.7);
    back();
    EXPECT_FALSE(shown(kShop));
    EXPECT_TRUE(shown("Canvas/Menu"));
    until(pressed + 3.0);
    EXPECT_FALSE(engine.backgroundLoadPending());
    EXPECT_EQ(engine.sceneName(), "Map");
    // Shown again, the shop is not left greyed and its play button works.
    tap("Canvas/Menu/Play");
    tap(card(1));
    frames(1);
    EXPECT_FALSE(shown(kGray));
    tap(kPlay);
    until(engine.unscaledTime() + 1.5);
    EXPECT_TRUE(engine.backgroundLoadPending() || engine.sceneName() == "MainGame");
}

TEST_F(MenuShop, AMessageLeftByAClosedShopIsGoneWhenItOpensAgain) {
    openShop(1);
    tap(kX2);
    ASSERT_EQ(textAt(kInfo), kMessage);
    back();
    until(engine.unscaledTime() + 3);
    tap("Canvas/Menu/Play");
    tap(card(1));
    frames(1);
    EXPECT_EQ(textAt(kInfo), "");
}

TEST_F(MenuShop, SaysWhichLevelItIsForAndWhatTheLevelAsks) {
    for (int level = 1; level <= 4; ++level)
        engine.store().SetInt("LEVEL" + std::to_string(level), level);
    openWorldMap();
    struct Case {
        int level;
        Mission shows;
    } cases[] = {
        {1, {"Target: 1670", "", "", ""}},
        {2, {"", "Tao 22", "", ""}},
        {5, {"", "", "Tao 22", "Ot 22"}},
        {3, {"Target: 1910", "", "", ""}},  // after a two-kind level, nothing of it is left
    };
    for (const auto& c : cases) {
        tap(card(c.level));
        ASSERT_TRUE(shown(kShop)) << c.level;
        frames(1);
        EXPECT_EQ(textAt("Canvas/Shop/Panel/Ribbon/Title"), "Level " + std::to_string(c.level));
        EXPECT_EQ(missionIn("Canvas/Shop/Panel/Mission", {"Target", "Fruit0", "Fruit1", "Fruit2"}),
                  c.shows)
            << c.level;
        tap("Canvas/Shop/Panel/Close");
        ASSERT_FALSE(shown(kShop));
    }
}
