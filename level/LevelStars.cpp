/*
 * Counts stars from a score and words the two thresholds for display, with no text when the first
 * is zero or less.
 */
#include "level/LevelStars.h"

#include "state/GameData.h"

namespace level_stars {

int earned(int score) {
    int stars = 1;
    for (int threshold : GameData::Stars())
        if (threshold > 0 && score >= threshold) ++stars;
    return stars;
}

std::string needs() {
    if (GameData::Stars()[0] <= 0) return "";
    return "2 stars: " + std::to_string(GameData::Stars()[0]) +
           ", 3 stars: " + std::to_string(GameData::Stars()[1]) + " points";
}

}  // namespace level_stars
