/*
 * Checks the static game state: the lookups from a tile name to its kind and effect path, the
 * drawing of a random tile template, and the progress kept in the store. GameData holds the values
 * of the current run, such as the gold, and PlayerPrefsControll moves them to and from the
 * engine's store under keys such as "Gold", "LEVEL12" and "HIGH3". The tile tests build an Engine
 * on a fixture folder and call AllLoadData before getBean.
 */
#include <memory>

#include "platform/store/Store.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"
#include "tests/EngineFixture.h"

using namespace engine;

// The match is exact in case, and whatever is not known becomes DUA: "tao" gives DUA, not TAO.
TEST(GameDataLookup, KeoCollectionByName) {
    struct Case {
        const char* name;
        GameData::KEOCOLLECTION kind;
    } cases[] = {{"Hanh", GameData::HANH}, {"Ngo", GameData::NGO}, {"Tao", GameData::TAO},
                 {"Ot", GameData::OT},     {"Dau", GameData::DAU}, {"Dua", GameData::DUA},
                 {"dua", GameData::DUA},   {"tao", GameData::DUA}, {"", GameData::DUA}};
    for (auto& c : cases) EXPECT_EQ(GameData::getKeoCollection(c.name), c.kind) << c.name;
}

// An unknown kind gets the red path, which is also that of "Tao". The texts are compared, not the
// pointers.
TEST(GameDataLookup, EffectPathByKind) {
    struct Case {
        const char* kind;
        const char* path;
    } cases[] = {{"Tao", "EF/explosionRed"},     {"Ot", "EF/explosionGreen"},
                 {"Dau", "EF/explosionPink"},    {"Ngo", "EF/explosionYellow"},
                 {"Hanh", "EF/explosionYellow"}, {"Dua", "EF/explosionGreen"},
                 {"", "EF/explosionRed"},        {"TAO", "EF/explosionRed"}};
    for (auto& c : cases) EXPECT_STREQ(GameData::effectPath(c.kind), c.path) << c.kind;
}

TEST(GameDataTiles, GetBeanWithoutTemplatesIsAContentErrorNotACrash) {
    Engine e(FC_TEST_FIXTURES "/empty");
    // The error is expected, so it is counted but not echoed into the test output.
    e.log().setEcho(false);
    GameData::AllLoadData();
    EXPECT_EQ(GameData::getBean(), nullptr);
    EXPECT_EQ(e.log().errorCount(), 1);
}

// After each draw Name() and IMGKEO() must agree with the template that getBean returned.
TEST(GameDataTiles, WithOneTemplateGetBeanAlwaysGivesIt) {
    Engine e(FC_TEST_FIXTURES "/one-tile");
    GameData::AllLoadData();
    for (int i = 0; i < 20; ++i) {
        auto bean = GameData::getBean();
        ASSERT_NE(bean, nullptr);
        EXPECT_EQ(bean->name(), "Solo");
        EXPECT_EQ(GameData::Name(), "Solo");
        EXPECT_EQ(GameData::IMGKEO(), bean);
    }
}

class Progress : public EngineFixture {
  protected:
    Store& store() { return engine.store(); }
};

TEST_F(Progress, FirstRunGivesFiveGoldOnce) {
    PlayerPrefsControll::TheFirst();
    EXPECT_EQ(GameData::Gold(), 5);
    EXPECT_EQ(store().GetInt("THE_FIRST"), 1);
    EXPECT_EQ(store().GetInt("Gold"), 5);
    // Gold() gives a reference to the value in memory. Setting it to 99 while 7 is stored shows
    // that TheFirst reloads from the store.
    GameData::Gold() = 99;
    PlayerPrefsControll::SaveGold(7);
    PlayerPrefsControll::TheFirst();  // second run: no gift, the stored balance
    EXPECT_EQ(GameData::Gold(), 7);
}

// The flag alone marks the first run as done, so a missing balance reads as 0 and the five gold
// are not given again.
TEST_F(Progress, TheFirstWithoutGoldGivesZero) {
    store().SetInt("THE_FIRST", 1);
    PlayerPrefsControll::TheFirst();
    EXPECT_EQ(GameData::Gold(), 0);
}

TEST_F(Progress, EmptyStoreOnlyLevelOneOpen) {
    // Level 0 counts as completed even in an empty store, which is what leaves level 1 open.
    EXPECT_TRUE(PlayerPrefsControll::LevelSuccess(0));
    for (int n : {1, 2, 12}) EXPECT_FALSE(PlayerPrefsControll::LevelSuccess(n));
    EXPECT_EQ(PlayerPrefsControll::GetHigh(1), 0);
    EXPECT_EQ(PlayerPrefsControll::GetBest(), 0);
    PlayerPrefsControll::SaveLevel(12);
    EXPECT_TRUE(PlayerPrefsControll::LevelSuccess(12));
    EXPECT_EQ(store().GetInt("LEVEL12"), 12);
}

// GetHigh also gives 0 for an absent key, so HasKey is what shows that a first score of 0 was
// written.
TEST_F(Progress, HighScoreOnlyRisesAndFirstScoreIsKeptEvenWhenZero) {
    struct Step {
        int score, stored;
    } steps[] = {{0, 0}, {300, 300}, {300, 300}, {200, 300}, {450, 450}};
    for (auto& s : steps) {
        PlayerPrefsControll::SaveHigh(3, s.score);
        EXPECT_TRUE(store().HasKey("HIGH3"));
        EXPECT_EQ(PlayerPrefsControll::GetHigh(3), s.stored);
    }
}

// SetBest(3) after 7 is ignored, yet SaveLevel(3) still writes its own key.
TEST_F(Progress, BestOnlyRisesButEveryLevelIsRecorded) {
    PlayerPrefsControll::SetBest(7);
    PlayerPrefsControll::SaveLevel(7);
    PlayerPrefsControll::SetBest(3);
    PlayerPrefsControll::SaveLevel(3);
    EXPECT_EQ(PlayerPrefsControll::GetBest(), 7);
    EXPECT_TRUE(PlayerPrefsControll::LevelSuccess(3));
    EXPECT_TRUE(PlayerPrefsControll::LevelSuccess(7));
}

TEST_F(Progress, NegativeLevelKeysUseAMinusSign) {
    PlayerPrefsControll::SaveHigh(-2, 10);
    EXPECT_TRUE(store().HasKey("HIGH-2"));
}
