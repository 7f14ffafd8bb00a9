/*
 * Turns a count of failures into extra seconds, and into the card's text, with whole-number
 * arithmetic.
 */
#include "level/Softening.h"

#include <algorithm>

namespace softening {

int extraSeconds(int timePlay, int failures) {
    const int tenths = std::clamp(failures - 1, 0, 3);
    // Adding 5 rounds halves up: 45 s after 2 failures gives (45 + 5) / 10 = 5.
    return (timePlay * tenths + 5) / 10;
}

std::string cardText(int timePlay, int failures) {
    const int extra = extraSeconds(timePlay, failures);
    if (extra <= 0) return "";
    return "+" + std::to_string(extra) + " s after " + std::to_string(failures) + " tries";
}

}  // namespace softening
