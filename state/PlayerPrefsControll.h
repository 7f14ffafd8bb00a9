#pragma once
#include <string>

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
    static int GetBest();

  private:
    static const std::string LEVEL;
    static const std::string HIGH;
    static const std::string GOLD;
    static const std::string BEST;
};
