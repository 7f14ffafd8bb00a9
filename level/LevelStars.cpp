#include "level/LevelStars.h"

#include "state/GameData.h"

namespace level_stars {

int earned(int score) {
    int stars = 1;
    for (int threshold : GameData::Stars)
        if (threshold > 0 && score >= threshold) ++stars;
    return stars;
}

}  // namespace level_stars
