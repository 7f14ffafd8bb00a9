#include <array>

#include "MapWorld.h"
#include "menu/LevelControll.h"
#include "platform/store/Store.h"
#include "state/GameData.h"

using namespace engine;

class MenuCards : public MapWorld {
  protected:
    bool open(int level) {
        return interactable(card(level)) && spriteAt(card(level) + "/Play") == "ui/play_on";
    }
    bool locked(int level) {
        return !interactable(card(level)) && spriteAt(card(level) + "/Play") == "ui/play_off";
    }
    std::string info(int level, const std::string& part) { return card(level) + "/Info/" + part; }
    LevelControll& definition(int level) { return *at(card(level)).GetComponent<LevelControll>(); }
};

TEST_F(MenuCards, EmptyStoreOpensOnlyLevelOneAndShowsNoHighScore) {
    openWorldMap();
    EXPECT_TRUE(open(1));
    for (int level = 2; level <= 60; ++level) EXPECT_TRUE(locked(level)) << level;
    for (int level = 1; level <= 60; ++level) EXPECT_EQ(textAt(card(level) + "/High"), "") << level;
}

TEST_F(MenuCards, CompletingLevelsOneToFourOpensLevelFive) {
    for (int level = 1; level <= 4; ++level)
        engine.store().SetInt("LEVEL" + std::to_string(level), level);
    openWorldMap();
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(open(level)) << level;
    for (int level = 6; level <= 60; ++level) EXPECT_TRUE(locked(level)) << level;
}

TEST_F(MenuCards, CardsShowTheirNumberAndTheirMissionTarget) {
    openWorldMap();
    frames(1);
    struct Case {
        int level;
        Mission shows;
    } cases[] = {
        {1, {"Target:\n1670", "", "", ""}},
        {2, {"", "Tao 22", "", ""}},
        {5, {"", "", "Tao 22", "Ot 22"}},
        {10, {"", "", "Dau 22", "Ngo 22"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(textAt(card(c.level) + "/Node/Number"), std::to_string(c.level));
        EXPECT_EQ(missionIn(card(c.level) + "/Info", {"Target", "Keo0", "Keo1", "Keo2"}), c.shows)
            << c.level;
    }
}

TEST_F(MenuCards, HighTextShowsTheStoredHighScoreOnlyWhenItIsNotZero) {
    engine.store().SetInt("HIGH1", 0);
    engine.store().SetInt("HIGH3", 1520);
    openWorldMap();
    frames(1);
    EXPECT_EQ(textAt(card(1) + "/High"), "");
    EXPECT_EQ(textAt(card(3) + "/High"), "1520");
    EXPECT_EQ(textAt(card(4) + "/High"), "");
}

TEST_F(MenuCards, TestModeKeepsEveryCardAsTheSceneMadeIt) {
    openMenu();
    GameData::TestGame() = true;  // as MainMenu.TestModel would set it; the cards are made later
    tap("Canvas/Menu/Play");
    frames(1);
    for (int level : {1, 2, 30, 60}) {
        EXPECT_TRUE(interactable(card(level))) << level;
        EXPECT_EQ(spriteAt(card(level) + "/Play"), "ui/play_on") << level;
    }
    EXPECT_EQ(textAt(info(30, "Keo1/Count")), "28") << "targets are still drawn";
}

TEST_F(MenuCards, ClickCopiesTheDefinitionAndOpensTheShop) {
    engine.store().SetInt("LEVEL4", 4);
    openWorldMap();
    GameData::Keo1() = GameData::Keo2() = nullptr;
    tap(card(5));
    EXPECT_TRUE(shown("Canvas/Shop"));
    EXPECT_EQ(GameData::Level(), 5);
    EXPECT_EQ(GameData::TimePlay(), 60);
    EXPECT_EQ(GameData::MissionType(), GameData::COLLECTION);
    EXPECT_EQ(GameData::KeoCollection(), definition(5).Collection) << "the same list, shared";
    ASSERT_TRUE(GameData::Keo1() && GameData::Keo2());
    EXPECT_EQ(GameData::Keo1()->name, "Tao");
    EXPECT_EQ(GameData::Keo2()->name, "Ot");
}

TEST_F(MenuCards, OneTargetLeavesKeo2AndAScoreLevelLeavesBothPictures) {
    engine.store().SetInt("LEVEL1", 1);
    openWorldMap();
    GameData::Keo2() = nullptr;
    tap(card(2));
    ASSERT_TRUE(GameData::Keo1());
    EXPECT_EQ(GameData::Keo1()->name, "Tao");
    EXPECT_EQ(GameData::Keo2(), nullptr);
    back();
    tap("Canvas/Menu/Play");
    tap(card(1));
    EXPECT_EQ(GameData::MissionType(), GameData::SCORE);
    EXPECT_EQ(GameData::TargetScore(), 1670);
    EXPECT_EQ(GameData::Stars(), (std::array<int, 2>{2350, 2770}));
    ASSERT_TRUE(GameData::Keo1());
    EXPECT_EQ(GameData::Keo1()->name, "Tao") << "kept from the last collection level";
}

TEST_F(MenuCards, ALockedCardIgnoresClicks) {
    openWorldMap();
    GameData::Level() = 0;
    tap(card(2));
    EXPECT_FALSE(shown("Canvas/Shop"));
    EXPECT_EQ(GameData::Level(), 0);
}

TEST_F(MenuCards, CardsAreNamedByLevelFromTheStart) {
    openMap();  // the world map has not been shown yet
    for (int level : {1, 7, 60}) EXPECT_NE(engine.FindPath(card(level)), nullptr) << level;
}

// Each card shows the stars its level earned under its label; a level without any recorded
// (never completed, or completed before stars were counted) shows none.
TEST_F(MenuCards, CardsShowTheirEarnedStars) {
    for (int level = 1; level <= 3; ++level)
        engine.store().SetInt("LEVEL" + std::to_string(level), level);
    engine.store().SetInt("STAR1", 3);
    engine.store().SetInt("STAR2", 1);
    openWorldMap();
    frames(1);
    auto stars = [&](int level) {
        std::string out;
        for (int i = 1; i <= 3; ++i) {
            std::string star = card(level) + "/Stars/Star" + std::to_string(i);
            out += !shown(star) ? '-' : spriteAt(star) == "ui/star" ? '*' : 'o';
        }
        return out;
    };
    EXPECT_EQ(stars(1), "***");
    EXPECT_EQ(stars(2), "*oo");
    EXPECT_EQ(stars(3), "---") << "completed before stars";
    EXPECT_EQ(stars(4), "---") << "not completed";
}
