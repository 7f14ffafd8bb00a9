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

struct Plan {
    std::string contentDir;
    std::vector<LevelDef> rows;  // the levels to play
    std::vector<int> models;
    int runs = 1;
    int jobs = 1;
    bool progress = false;  // a progress line on stderr
};
// Plays the whole plan; the runs come back ordered by level, model and seed whatever the
// number of workers. Throws what a run throws (engine::ContentError for a bad level).
std::vector<balance::Run> playAll(const Plan& plan);

// Paints a draw list into a PNG file, as Display::paintPng does; false with `error` set.
using PaintPng =
    std::function<bool(const engine::DrawList& list, const std::string& png, std::string& error)>;

// `fruitcascade --simulate ...`: writes balance.csv, runs.csv and the chart balance.png
// (through `paint`) to options.out, prints the table of win rates. Exit code 0, 1 on a failure.
int run(const Options& options, const PaintPng& paint);

}  // namespace simulator
