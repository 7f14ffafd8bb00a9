#include "app/Simulator.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

#include "app/BalanceChart.h"
#include "app/PlayerModels.h"
#include "app/Register.h"
#include "app/SimulatedPlay.h"
#include "platform/content/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Jobs.h"

namespace simulator {

namespace {

// Job `j` of the plan: level row j / perLevel, then model, then seed, so that job order is the
// order of the results.
balance::Run playJob(const Plan& plan, size_t j) {
    size_t perLevel = plan.models.size() * static_cast<size_t>(plan.runs);
    const auto& row = plan.rows[j / perLevel];
    int model = plan.models[(j % perLevel) / static_cast<size_t>(plan.runs)];
    int seed = static_cast<int>(j % static_cast<size_t>(plan.runs)) + 1;
    return playOnce(plan.contentDir, row, model, seed);
}

// On a terminal one line rewritten four times a second; in a log a line per level done.
class Progress {
  public:
    Progress(bool on, size_t total, size_t perLevel)
        : on_(on), terminal_(::isatty(2) != 0), total_(total), perLevel_(perLevel) {}
    void count(size_t done) {
        auto now = std::chrono::steady_clock::now();
        size_t levels = done / perLevel_;
        bool due = terminal_ ? now - shown_ >= std::chrono::milliseconds(250) : levels > levels_;
        if (!on_ || (!due && done < total_)) return;
        shown_ = now;
        levels_ = levels;
        double s = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "%ssimulate: levels %zu/%zu, %.0f runs/s%s", terminal_ ? "\r" : "",
                     levels, total_ / perLevel_, s > 0 ? static_cast<double>(done) / s : 0.0,
                     terminal_ && done < total_ ? "   " : "\n");
    }

  private:
    bool on_, terminal_;
    size_t total_, perLevel_, levels_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), shown_;
};

// Of every thread of the process so far.
double cpuSeconds() {
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

bool scoreLevel(const Plan& plan, int level) {
    for (const auto& row : plan.rows)
        if (row.Level == level) return row.MissionType == GameData::SCORE;
    return true;
}

}  // namespace

std::vector<balance::Run> playAll(const Plan& plan) {
    size_t perLevel = plan.models.size() * static_cast<size_t>(plan.runs);
    size_t total = plan.rows.size() * perLevel;
    std::vector<balance::Run> runs(total);
    Progress progress(plan.progress, total, std::max<size_t>(1, perLevel));
    std::mutex doneMutex;
    size_t done = 0;
    // One engine a run, on the thread that plays it: each is a game of its own.
    engine::runJobs(total, static_cast<size_t>(std::max(1, plan.jobs)), [&](size_t j) {
        runs[j] = playJob(plan, j);
        std::lock_guard<std::mutex> lock(doneMutex);
        progress.count(++done);
    });
    return runs;
}

// The results folder, made and tried before any run plays: a bad --out loses no runs.
bool outWritable(const std::string& out, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const char* name : {"/balance.csv", "/runs.csv"}) {
        if (!std::ofstream(out + name, std::ios::app)) {
            error = "cannot write " + out + name + (ec ? " (" + ec.message() + ")" : "");
            return false;
        }
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) error = "cannot write " + path + " (the disk may be full)";
    return !file.fail();
}

int run(const Options& options, const PaintPng& paint) {
    Plan plan;
    plan.contentDir = options.contentDir.empty() ? FC_CONTENT_DIR : options.contentDir;
    registerAllComponents();
    {
        engine::Engine check(plan.contentDir);
        check.log().setEcho(false);
        validateGameContent(check);
    }
    auto rows = levelRows(plan.contentDir);
    for (size_t i = 0; i < rows.size(); ++i)
        if (options.levels.empty() ||
            std::binary_search(options.levels.begin(), options.levels.end(),
                               static_cast<int>(i + 1)))
            plan.rows.push_back(rows[i]);
    if (!options.levels.empty() && options.levels.back() > static_cast<int>(rows.size())) {
        std::cerr << "simulate: the map has " << rows.size() << " levels\n";
        return 2;
    }
    std::vector<std::string> names;
    for (const auto& m : player_models::all()) names.push_back(m.name);
    for (size_t i = 0; i < names.size(); ++i)
        if (options.bots.empty() ||
            std::find(options.bots.begin(), options.bots.end(), names[i]) != options.bots.end())
            plan.models.push_back(static_cast<int>(i));
    plan.runs = options.runs;
    plan.jobs = options.jobs ? options.jobs : static_cast<int>(engine::workersForAllCores());
    plan.progress = true;
    std::string error;
    if (!outWritable(options.out, error)) {
        std::cerr << "simulate: " << error << '\n';
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    auto runs = playAll(plan);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpuSeconds() - cpuBefore;
    auto table =
        balance::summarise(runs, names, [&plan](int level) { return scoreLevel(plan, level); });
    if (!writeText(options.out + "/balance.csv", balance::csv(table), error) ||
        !writeText(options.out + "/runs.csv", balance::runsCsv(runs, names), error) ||
        !paint(balance_chart::draw(table, plan.runs), options.out + "/balance.png", error)) {
        std::cerr << "simulate: " << error << '\n';
        return 1;
    }
    std::cout << balance_chart::table(table);
    std::fprintf(stderr, "simulate: %zu runs in %.1f s on %d workers, %.1f ms of one core a run\n",
                 runs.size(), wall, plan.jobs, runs.empty() ? 0.0 : cpu * 1000 / runs.size());
    return 0;
}

}  // namespace simulator
