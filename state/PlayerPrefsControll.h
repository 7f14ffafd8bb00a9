#pragma once
#include <string>

#include "platform/store/Store.h"

// The one gateway between the game and the persisted store.
class PlayerPrefsControll {
  public:
    static void TheFirst();
    static void SaveGold(int gold);
    static int GetGold();
    static void SaveLevel(int level);
    static bool LevelSuccess(int level);
    static void SaveHigh(int level, int score);
    static int GetHigh(int level);
    static void SetBest(int best);
    // STAR<level>: the most stars the level has earned, never lowered; saved inside the level's
    // oneCommit() with its other results.
    static void SaveStars(int level, int stars);
    static int GetStars(int level);  // 0: none recorded
    static int GetBest();
    // GIFT_DAY: the calendar day (LocalClock::day) of the last daily gift; -1: none yet.
    static void SaveGiftDay(int day);
    static int GetGiftDay();
    // TRIES<level>: the level's failures in a row since its last completion (0: none).
    static void SaveTries(int level, int tries);
    static int GetTries(int level);
    // NAME: the display name the player kept, as the number of a generated name; 0: none yet.
    static void SaveName(int name);
    static int GetName();
    // While the returned scope lives, the saves above wait and then land as one commit.
    static engine::Store::Batch oneCommit();

  private:
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* HIGH = "HIGH";
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* BEST = "BEST";
    static constexpr const char* STAR = "STAR";
};
