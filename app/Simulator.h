#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/Options.h"
#include "app/SimulatedPlay.h"
#include "platform/render/DrawList.h"

// The level-balance simulator: every chosen level played by every chosen player model with
// seeds 1..runs, headless and without drawing, on worker threads: each run is a fresh engine,
// a game of its own, on the thread that plays it.
namespace simulator {

// One play: the row, the model (indices in the plan), the seed and the failures before it.
struct Job {
    size_t row = 0, model = 0;
    int seed = 1, failures = 0;
};

struct Plan {
    std::string contentDir;
    std::vector<LevelDef> rows;  // the levels to play
    std::vector<player_models::Model> models;
    int runs = 1;
    int jobs = 1;
    bool progress = false;  // a progress line on stderr
    // When set, these plays instead of every row by every model with seeds 1..runs.
    std::vector<Job> list;

    size_t size() const;
    Job job(size_t index) const;
};
// Plays the whole plan; the runs come back ordered by level, model and seed whatever the
// number of workers. Throws what a run throws (engine::ContentError for a bad level).
std::vector<balance::Run> playAll(const Plan& plan);

// The content folder, the chosen levels (after checking the content) and the workers of a
// simulator run. False, with a message, for levels the map does not have.
bool prepare(const Options& options, Plan& plan);
// Writes a result file whole; false with `error` naming it when the write fails (a full disk).
bool writeText(const std::string& path, const std::string& text, std::string& error);

// Paints a draw list into a PNG file, as Display::paintPng does; false with `error` set.
using PaintPng =
    std::function<bool(const engine::DrawList& list, const std::string& png, std::string& error)>;

// `fruitcascade --simulate ...`: writes balance.csv, runs.csv and the chart balance.png
// (through `paint`) to options.out, prints the table of win rates. Exit code 0, 1 on a failure.
int run(const Options& options, const PaintPng& paint);

}  // namespace simulator
