#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LevelWorld.h"
#include "board/GameControll.h"
#include "level/LevelStars.h"
#include "level/StarRow.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

namespace {

const std::string kStars = "Canvas/PanelGameOver/Stars";

class LevelStars : public LevelWorld {
  protected:
    // Plays level 5 (target 1000) to its end with `score`, and lets the stars fill in.
    void complete(int score, std::array<int, 2> stars) {
        scoreLevel(5, 1000);
        GameData::Stars() = stars;
        openLevel();
        untilBoard();
        GameData::Score() = score;
        endLevel(4);
    }
    // The row as letters: '*' a lit star, 'o' an unlit one, '-' a hidden one.
    std::string row() {
        std::string out;
        for (engine::GameObject* star : at(kStars).children()) {
            auto* image = star->GetComponent<engine::Image>();
            bool on = image && image->sprite && image->sprite->name == "ui/star";
            out += !star->activeInHierarchy() ? '-' : on ? '*' : 'o';
        }
        return out;
    }
    int stored(const std::string& key) {
        return engine.store().HasKey(key) ? engine.store().GetInt(key) : -1;
    }
};

// Stars follow the score in both kinds of mission, as "New best!" does.
TEST_F(LevelStars, TheScoreThresholdsEarnTheSecondAndThirdStarInEitherMission) {
    struct Case {
        GameData::MISSIONTYPE mission;
        std::array<int, 2> stars;
        int score;
        int earned;
    } cases[] = {
        {GameData::SCORE, {2000, 3000}, 1000, 1},
        {GameData::SCORE, {2000, 3000}, 1999, 1},
        {GameData::SCORE, {2000, 3000}, 2000, 2},
        {GameData::SCORE, {2000, 3000}, 3000, 3},
        {GameData::SCORE, {0, 0}, 9000, 1},
        {GameData::COLLECTION, {1500, 2500}, 1499, 1},
        {GameData::COLLECTION, {1500, 2500}, 1500, 2},
        {GameData::COLLECTION, {1500, 2500}, 2600, 3},
    };
    for (const Case& c : cases) {
        GameData::MissionType() = c.mission;
        GameData::Stars() = c.stars;
        EXPECT_EQ(level_stars::earned(c.score), c.earned) << c.score << " points";
    }
}

TEST_F(LevelStars, TheResultPanelFillsTheEarnedStarsAndStoresThem) {
    struct Case {
        int score;
        const char* row;
        int stored;  // -1: no key
    } cases[] = {{900, "---", -1}, {1000, "*oo", 1}, {2100, "**o", 2}, {3000, "***", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        engine.setStore(engine::Store::inMemory());
        complete(c.score, {2000, 3000});
        EXPECT_EQ(row(), c.row);
        EXPECT_EQ(stored("STAR5"), c.stored);
    }
}

TEST_F(LevelStars, StarsLightOneByOneEachWithASound) {
    scoreLevel(5, 1000);
    GameData::Stars() = {2000, 3000};
    openLevel();
    untilBoard();
    GameData::Score() = 3000;
    board()->EndLevel();
    std::string last = row(), seen = last;
    int sounds = count("COMBO");
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (row() != last) seen += " " + (last = row());
    }
    EXPECT_EQ(seen, "--- ooo *oo **o ***");
    EXPECT_EQ(count("COMBO") - sounds, 3);
}

// The stars are judged on the score the panel shows: doubled by the booster, with the points
// still counting up when the level ends (neither the board's score alone nor the undoubled one).
TEST_F(LevelStars, StarsFollowTheShownScoreWithDoubledAndPendingPoints) {
    scoreLevel(5, 1000);
    GameData::X2() = true;
    openLevel();
    untilBoard();
    ASSERT_EQ(GameData::BaseScore(), 20);
    until(engine.unscaledTime() + 1);
    ASSERT_TRUE(tapLargestGroup());
    frames(1);
    ASSERT_GT(GameControll::pendingPoints(), 0);
    const int total = GameData::Score() + GameControll::pendingPoints();
    GameData::TargetScore() = total / 2;
    GameData::Stars() = {total / 2 + 10, total};
    endLevel(4);
    EXPECT_EQ(textAt("Canvas/PanelGameOver/Score"), "Score\n" + std::to_string(total));
    EXPECT_EQ(row(), "***");
    EXPECT_EQ(stored("STAR5"), 3);
}

TEST_F(LevelStars, StarsAreNeverLoweredAndNewBestComesOnlyWithAHigherScore) {
    engine.store().SetInt("HIGH5", 2500);
    engine.store().SetInt("STAR5", 3);
    complete(2000, {2000, 3000});
    EXPECT_EQ(row(), "**o") << "this play's stars";
    EXPECT_EQ(stored("STAR5"), 3);
    EXPECT_EQ(stored("HIGH5"), 2500);
    EXPECT_FALSE(shown("Canvas/PanelGameOver/NewBest"));
    complete(2600, {2000, 3000});
    EXPECT_TRUE(shown("Canvas/PanelGameOver/NewBest"));
    EXPECT_EQ(textAt("Canvas/PanelGameOver/NewBest"), "New best!");
    EXPECT_EQ(stored("STAR5"), 3);
    EXPECT_EQ(stored("HIGH5"), 2600);
}

}  // namespace
