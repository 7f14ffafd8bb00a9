#pragma once
#include <functional>
#include <string>
#include <vector>

// What the level-balance simulator measures, and the win-rate bands the levels are tuned to.
namespace balance {

// One simulated play of a level.
struct Run {
    int level = 0;
    int model = 0;  // index in the simulator plan's models
    int seed = 0;
    int failures = 0;  // failures in a row before this play (their softening applied)
    bool won = false;
    int score = 0;           // every point counted, pending ones too
    double progress = 0;     // score mission: the score; collection: the least-complete target's
                             // collected / count
    int secondsToGoal = -1;  // from the level's start until the mission was met; -1: never
    int secondsLeftAtGoal = -1;
    bool operator==(const Run&) const = default;
};

// Runs of one level by one model, summed up.
struct Row {
    int level = 0;
    std::string model;
    int runs = 0;
    double winRate = 0;
    double p10 = 0, median = 0, p90 = 0;  // of progress
    double medianSeconds = -1;            // to complete, over the wins; -1 without any
    // The score the model reaches in 70 % and in 30 % of its wins.
    int star2 = 0, star3 = 0;
};

// Sums `runs` up by level then model (in the models' order), for the models in `names`.
std::vector<Row> summarise(const std::vector<Run>& runs, const std::vector<std::string>& names);
std::string csv(const std::vector<Row>& rows);
// Every run on a line, for a closer look (and for tuning from the distributions).
std::string runsCsv(const std::vector<Run>& runs, const std::vector<std::string>& names);

// The win rates a level is tuned to for a model, from the curve: easy first levels, a slow
// fall, and every fifth level a breather above its neighbours.
struct Band {
    double low = 0, centre = 1, high = 1;
};
Band band(int level, const std::string& model);

// What a level is tuned to for the player population: the first-attempt win rate (before any
// softening) of the median player, and the least the 30th percentile player may have. In each
// band of levels the normal levels fall from the band's upper end, levels ending in 4 and 9
// are hard, those ending in 5 and 0 breathers.
struct Goal {
    enum class Kind { Normal, Hard, Breather };
    Kind kind = Kind::Normal;
    double p50 = 1;  // the aim; "at least" in the first band
    double p30Floor = 0;
};
Goal goal(int level);
// Whether `p50` (the median player's first-attempt win rate) is near enough the goal: within
// 7 points, or at least the aim in the first band.
bool meets(const Goal& goal, int level, double p50);

}  // namespace balance
