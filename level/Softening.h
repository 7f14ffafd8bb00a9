#pragma once
#include <string>

// Help after failures: from the second failure in a row of a level, each attempt gets extra
// time, 10 % of the level's time as played (bought seconds in) for each failure after the
// first, at most 30 %. A win ends it.
namespace softening {

int extraSeconds(int timePlay, int failures);
// What the mission card says, e.g. "+6 s after 2 tries"; empty when nothing is added.
std::string cardText(int timePlay, int failures);

}  // namespace softening
