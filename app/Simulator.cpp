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
#include "app/Population.h"
#include "app/Register.h"
#include "app/SimulatedPlay.h"
#include "platform/content/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Jobs.h"

namespace simulator {

namespace {

// Job `j` of the plan; job order is the order of the results.
balance::Run playJob(const Plan& plan, size_t j) {
    const Job job = plan.job(j);
    balance::Run r = playOnce(plan.contentDir, plan.rows[job.row], plan.models[job.model], job.seed,
                              job.failures);
    r.model = static_cast<int>(job.model);
    return r;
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

}  // namespace

size_t Plan::size() const {
    return list.empty() ? rows.size() * models.size() * static_cast<size_t>(runs) : list.size();
}

Job Plan::job(size_t index) const {
    if (!list.empty()) return list[index];
    const size_t perLevel = models.size() * static_cast<size_t>(runs);
    const size_t perModel = static_cast<size_t>(runs);
    return {index / perLevel, (index % perLevel) / perModel, static_cast<int>(index % perModel) + 1,
            0};
}

std::vector<balance::Run> playAll(const Plan& plan) {
    size_t total = plan.size();
    size_t perLevel = plan.list.empty() ? plan.models.size() * static_cast<size_t>(plan.runs)
                                        : std::max<size_t>(1, total / plan.rows.size());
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

bool prepare(const Options& options, Plan& plan) {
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
        return false;
    }
    plan.jobs = options.jobs ? options.jobs : static_cast<int>(engine::workersForAllCores());
    plan.progress = true;
    std::string error;
    if (!outWritable(options.out, error)) {
        std::cerr << "simulate: " << error << '\n';
        return false;
    }
    return true;
}

int run(const Options& options, const PaintPng& paint) {
    if (options.population) return population::run(options, paint);
    Plan plan;
    if (!prepare(options, plan)) return 2;
    // The named models in their own order, then human players as listed.
    for (const auto& m : player_models::all())
        if (options.bots.empty() ||
            std::find(options.bots.begin(), options.bots.end(), m.name) != options.bots.end())
            plan.models.push_back(m);
    for (const auto& name : options.bots)
        if (auto m = player_models::find(name); m && m->skill >= 0) plan.models.push_back(*m);
    std::vector<std::string> names;
    for (const auto& m : plan.models) names.push_back(m.name);
    plan.runs = options.runs;
    auto start = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    auto runs = playAll(plan);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpuSeconds() - cpuBefore;
    auto table = balance::summarise(runs, names);
    std::string error;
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
