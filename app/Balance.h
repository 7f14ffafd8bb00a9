#pragma once
#include <functional>
#include <string>
#include <vector>

// What the level-balance simulator measures, and the win-rate bands the levels are tuned to.
namespace balance {

// One simulated play of a level.
struct Run {
    int level = 0;
    int model = 0;  // index in player_models::all()
    int seed = 0;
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
    // What the model reaches in 70 % and in 30 % of its wins: the score in a score mission,
    // seconds left when the last count was met in a collection mission (the star thresholds).
    int star2 = 0, star3 = 0;
};

// Sums `runs` up by level then model (in the models' order), for the models in `names`.
std::vector<Row> summarise(const std::vector<Run>& runs, const std::vector<std::string>& names,
                           const std::function<bool(int level)>& scoreMission);
std::string csv(const std::vector<Row>& rows);
// Every run on a line, for a closer look (and for tuning from the distributions).
std::string runsCsv(const std::vector<Run>& runs, const std::vector<std::string>& names);

// The win rates a level is tuned to for a model, from the curve: easy first levels, a slow
// fall, and every fifth level a breather above its neighbours.
struct Band {
    double low = 0, centre = 1, high = 1;
};
Band band(int level, const std::string& model);

}  // namespace balance
