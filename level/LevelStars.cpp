#include "level/LevelStars.h"

#include "state/GameData.h"

namespace level_stars {

int earned(int score, int secondsLeftAtGoal) {
    int reached = GameData::MissionType() == GameData::SCORE ? score : secondsLeftAtGoal;
    int stars = 1;
    for (int threshold : GameData::Stars())
        if (threshold > 0 && reached >= threshold) ++stars;
    return stars;
}

}  // namespace level_stars
