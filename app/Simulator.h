#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Balance.h"
#include "app/Options.h"

// The level-balance simulator: every chosen level played by every chosen player model with
// seeds 1..runs, headless and without drawing, in worker processes (the game keeps its state in
// process-wide statics, so one game a process at a time).
namespace simulator {

// The world map's level rows, as the level buttons hand them over (no map position).
std::vector<nlohmann::json> levelRows(const std::string& contentDir);

// One play of `row` by model `model` (index in player_models::all()) with `seed`, in a fresh
// engine on the calling thread. Throws engine::ContentError for a bad row.
balance::Run playOnce(const std::string& contentDir, const nlohmann::json& row, int model,
                      int seed);

struct Plan {
    std::string contentDir;
    std::vector<nlohmann::json> rows;  // the levels to play
    std::vector<int> models;
    int runs = 1;
    int jobs = 1;
    bool progress = false;  // a progress line on stderr
};
// Plays the whole plan; the runs come back ordered by level, model and seed whatever the
// number of workers. Throws std::runtime_error when a worker fails.
std::vector<balance::Run> playAll(const Plan& plan);

// `fruitcascade --simulate ...`: writes balance.csv and balance.png to options.out, prints the
// table of win rates. Exit code 0, 1 on a failure.
int run(const Options& options);

}  // namespace simulator
