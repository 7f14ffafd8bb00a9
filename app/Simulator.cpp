#include "app/Simulator.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <tuple>

#include "app/BalanceChart.h"
#include "app/PlayerModels.h"
#include "app/Register.h"
#include "app/SimulatedPlay.h"
#include "platform/content/ContentError.h"
#include "platform/core/Engine.h"

namespace simulator {

namespace {

// A worker: plays every job `first`, `first + step`... and writes each result to `fd`.
void work(const Plan& plan, size_t first, size_t step, int fd) {
    size_t perLevel = plan.models.size() * static_cast<size_t>(plan.runs);
    size_t total = plan.rows.size() * perLevel;
    for (size_t j = first; j < total; j += step) {
        const auto& row = plan.rows[j / perLevel];
        int model = plan.models[(j % perLevel) / static_cast<size_t>(plan.runs)];
        int seed = static_cast<int>(j % static_cast<size_t>(plan.runs)) + 1;
        balance::Run r = playOnce(plan.contentDir, row, model, seed);
        if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
    }
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
};

Worker startWorker(const Plan& plan, size_t index, size_t count) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a worker process");
    if (pid == 0) {
        ::close(fds[0]);
        try {
            work(plan, index, count, fds[1]);
        } catch (const std::exception& e) {
            std::cerr << "simulate: " << e.what() << '\n';
            _exit(1);
        }
        _exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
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

// Reads every worker's results until all pipes close.
std::vector<balance::Run> collect(std::vector<Worker>& workers, Progress& progress) {
    std::vector<balance::Run> runs;
    std::vector<pollfd> open;
    open.reserve(workers.size());
    for (auto& w : workers) open.push_back({w.fd, POLLIN, 0});
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0) throw std::runtime_error("poll failed");
        for (size_t i = 0; i < open.size();) {
            balance::Run r;
            if (open[i].revents && ::read(open[i].fd, &r, sizeof r) == sizeof r) {
                runs.push_back(r);
                progress.count(runs.size());
                ++i;
            } else if (open[i].revents) {
                ::close(open[i].fd);
                open.erase(open.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    return runs;
}

bool scoreLevel(const Plan& plan, int level) {
    for (const auto& row : plan.rows)
        if (row.value("Level", 0) == level) return row.value("MissionType", "") == "SCORE";
    return true;
}

}  // namespace

std::vector<balance::Run> playAll(const Plan& plan) {
    size_t perLevel = plan.models.size() * static_cast<size_t>(plan.runs);
    size_t total = plan.rows.size() * perLevel;
    size_t count = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(plan.jobs), total));
    std::cerr.flush();
    std::vector<Worker> workers;
    for (size_t i = 0; i < count; ++i) workers.push_back(startWorker(plan, i, count));
    Progress progress(plan.progress, total, std::max<size_t>(1, perLevel));
    std::vector<balance::Run> runs = collect(workers, progress);
    bool failed = false;
    for (auto& w : workers) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed || runs.size() != total) throw std::runtime_error("a simulation worker failed");
    std::sort(runs.begin(), runs.end(), [](const balance::Run& a, const balance::Run& b) {
        return std::tie(a.level, a.model, a.seed) < std::tie(b.level, b.model, b.seed);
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

bool writeResults(const std::string& out, const std::string& contentDir,
                  const std::vector<balance::Row>& table, const std::vector<balance::Run>& runs,
                  const std::vector<std::string>& names, int runsEach, std::string& error) {
    return writeText(out + "/balance.csv", balance::csv(table), error) &&
           writeText(out + "/runs.csv", balance::runsCsv(runs, names), error) &&
           balance_chart::write(contentDir, table, runsEach, out + "/balance.png", error);
}

int run(const Options& options) {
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
    plan.jobs = options.jobs ? options.jobs
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    plan.progress = true;
    std::string error;
    if (!outWritable(options.out, error)) {
        std::cerr << "simulate: " << error << '\n';
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    auto runs = playAll(plan);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    double cpu = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                 static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    auto table =
        balance::summarise(runs, names, [&plan](int level) { return scoreLevel(plan, level); });
    if (!writeResults(options.out, plan.contentDir, table, runs, names, plan.runs, error)) {
        std::cerr << "simulate: " << error << '\n';
        return 1;
    }
    std::cout << balance_chart::table(table);
    std::fprintf(stderr, "simulate: %zu runs in %.1f s on %d workers, %.1f ms of one core a run\n",
                 runs.size(), wall, plan.jobs, runs.empty() ? 0.0 : cpu * 1000 / runs.size());
    return 0;
}

}  // namespace simulator
