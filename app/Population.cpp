#include "app/Population.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "app/PopulationChart.h"
#include "app/Simulator.h"

namespace population {

namespace {

// One simulated player's attempts at one level.
struct Player {
    size_t row = 0, model = 0;
    int index = 0;
    int attempts = 0;
    bool won = false;
    int score = 0;      // of the winning attempt
    int boostable = 0;  // retries the player's gold could boost
};

// Every level, player and attempt its own seed, so that no two levels share their luck.
int seedOf(const Player& p, int attempt) {
    return (static_cast<int>(p.row) + 1) * 100000 + p.index * 100 + attempt;
}

// Attempt `attempt` of every player still playing, in the order playAll gives back.
std::vector<simulator::Job> round(const std::vector<Player>& players, int attempt) {
    std::vector<simulator::Job> jobs;
    for (const Player& p : players)
        if (!p.won && p.attempts == attempt - 1)
            jobs.push_back({p.row, p.model, seedOf(p, attempt), attempt - 1});
    return jobs;
}

std::vector<balance::Run> playRounds(simulator::Plan& plan, std::vector<Player>& players) {
    std::vector<balance::Run> all;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        plan.list = round(players, attempt);
        if (plan.list.empty()) break;
        std::fprintf(stderr, "population: attempt %d, %zu players\n", attempt, plan.list.size());
        std::vector<balance::Run> runs = simulator::playAll(plan);
        size_t next = 0;
        for (Player& p : players) {
            if (p.won || p.attempts != attempt - 1) continue;
            const balance::Run& r = runs.at(next++);
            if (r.seed != seedOf(p, attempt) || r.level != plan.rows[p.row].Level)
                throw std::runtime_error("population: a run came back out of order");
            p.attempts = attempt;
            p.won = r.won;
            p.score = r.score;
        }
        all.insert(all.end(), runs.begin(), runs.end());
    }
    return all;
}

// Each player's gold along the levels in order: the first run's gold, a gift a day, and a
// booster on every retry that can be paid.
void economy(std::vector<Player>& players) {
    std::map<std::pair<size_t, int>, std::vector<Player*>> journeys;
    for (Player& p : players) journeys[{p.model, p.index}].push_back(&p);
    for (auto& [who, levels] : journeys) {
        int gold = kFirstGold, played = 0;
        for (Player* p : levels)
            for (int a = 1; a <= p->attempts; ++a) {
                if (++played % kAttemptsADay == 0) ++gold;
                if (a > 1 && gold >= kBoosterPrice) {
                    gold -= kBoosterPrice;
                    ++p->boostable;
                }
            }
    }
}

template <typename T>
T quantile(std::vector<T> values, double q) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    size_t at = static_cast<size_t>(std::lround(q * static_cast<double>(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

int starsOf(const LevelDef& def, int score) {
    int stars = 1;
    for (int threshold : def.Stars)
        if (threshold > 0 && score >= threshold) ++stars;
    return stars;
}

Row sumUp(const LevelDef& def, const std::string& model, double skill,
          const std::vector<const Player*>& group) {
    Row row;
    row.level = def.Level;
    row.model = model;
    row.skill = skill;
    row.players = static_cast<int>(group.size());
    std::vector<double> perWin;
    std::vector<int> scores;
    int firstWins = 0, wins = 0, stuck = 0, retries = 0, boostable = 0;
    for (const Player* p : group) {
        row.attempts += p->attempts;
        firstWins += p->won && p->attempts == 1;
        perWin.push_back(p->won ? p->attempts : kMaxAttempts + 1);
        stuck += !p->won || p->attempts > kStuckAfter;
        retries += p->attempts - 1;
        boostable += p->boostable;
        if (!p->won) continue;
        ++wins;
        scores.push_back(p->score);
        row.stars[starsOf(def, p->score) - 1] += 1;
    }
    row.firstWinRate = static_cast<double>(firstWins) / std::max(1, row.players);
    row.winRatePerAttempt = static_cast<double>(wins) / std::max(1, row.attempts);
    row.attemptsMedian = quantile(perWin, 0.5);
    row.attemptsP90 = quantile(perWin, 0.9);
    row.stuck = static_cast<double>(stuck) / std::max(1, row.players);
    for (double& s : row.stars) s /= std::max(1, wins);
    row.star2 = quantile(scores, 0.6);
    row.star3 = std::max(row.star2 + 1, quantile(scores, 0.875));
    row.boosterShare = static_cast<double>(boostable) / std::max(1, retries);
    return row;
}

std::vector<Row> summarise(const simulator::Plan& plan, const std::vector<Player>& players) {
    std::map<std::pair<size_t, size_t>, std::vector<const Player*>> groups;
    for (const Player& p : players) groups[{p.row, p.model}].push_back(&p);
    std::vector<Row> rows;
    rows.reserve(groups.size());
    for (auto& [key, group] : groups)
        rows.push_back(sumUp(plan.rows[key.first], plan.models[key.second].name,
                             plan.models[key.second].skill, group));
    return rows;
}

// `named` players for each of the 30th, 50th and 70th percentiles, a quarter as many for
// each decile (whose win rates need less precision).
std::vector<Player> everyone(const simulator::Plan& plan, int named) {
    std::vector<Player> players;
    for (size_t row = 0; row < plan.rows.size(); ++row)
        for (size_t model = 0; model < plan.models.size(); ++model) {
            const int count = model < kDeciles ? std::max(1, named / 4) : named;
            for (int i = 1; i <= count; ++i) players.push_back({row, model, i});
        }
    return players;
}

void printTable(const std::vector<Row>& rows) {
    std::printf(
        "level  first-win p50  attempts/win p30 p50 p70 (median, p90)  stuck  stars 1/2/3 (p50)\n");
    std::map<int, std::map<std::string, const Row*>> byLevel;
    for (const Row& r : rows) byLevel[r.level][r.model] = &r;
    for (auto& [level, models] : byLevel) {
        const Row *p30 = models["human:0.30"], *p50 = models["human:0.50"],
                  *p70 = models["human:0.70"];
        if (!p30 || !p50 || !p70) continue;
        std::printf(
            "%5d  %12.0f%%  %5.0f/%-3.0f %5.0f/%-3.0f %5.0f/%-3.0f  %5.0f%%  %3.0f/%.0f/%.0f%%\n",
            level, p50->firstWinRate * 100, p30->attemptsMedian, p30->attemptsP90,
            p50->attemptsMedian, p50->attemptsP90, p70->attemptsMedian, p70->attemptsP90,
            p50->stuck * 100, p50->stars[0] * 100, p50->stars[1] * 100, p50->stars[2] * 100);
    }
}

}  // namespace

std::vector<double> skills() {
    std::vector<double> s;
    for (size_t d = 0; d < kDeciles; ++d) s.push_back(0.05 + 0.1 * static_cast<double>(d));
    for (double named : {0.3, 0.5, 0.7}) s.push_back(named);
    return s;
}

std::string csv(const std::vector<Row>& rows) {
    std::string out =
        "level,model,skill,players,attempts,first_win_rate,win_rate_per_attempt,attempts_median,"
        "attempts_p90,stuck_share,stars1,stars2,stars3,star2_score,star3_score,booster_share,"
        "goal_p50,goal_p30_floor\n";
    char line[320];
    for (const Row& r : rows) {
        balance::Goal g = balance::goal(r.level);
        std::snprintf(line, sizeof line,
                      "%d,%s,%.2f,%d,%d,%.3f,%.3f,%.0f,%.0f,%.3f,%.3f,%.3f,%.3f,%d,%d,%.3f,%.2f,"
                      "%.2f\n",
                      r.level, r.model.c_str(), r.skill, r.players, r.attempts, r.firstWinRate,
                      r.winRatePerAttempt, r.attemptsMedian, r.attemptsP90, r.stuck, r.stars[0],
                      r.stars[1], r.stars[2], r.star2, r.star3, r.boosterShare, g.p50, g.p30Floor);
        out += line;
    }
    return out;
}

int run(const Options& options, const simulator::PaintPng& paint) {
    simulator::Plan plan;
    if (!simulator::prepare(options, plan)) return 2;
    for (double s : skills()) plan.models.push_back(player_models::human(s));
    plan.progress = false;
    auto start = std::chrono::steady_clock::now();
    std::vector<Player> players = everyone(plan, options.players);
    std::vector<balance::Run> runs = playRounds(plan, players);
    economy(players);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<Row> rows = summarise(plan, players);
    std::vector<std::string> names;
    for (const auto& m : plan.models) names.push_back(m.name);
    std::string error;
    if (!simulator::writeText(options.out + "/balance.csv", csv(rows), error) ||
        !simulator::writeText(options.out + "/runs.csv", balance::runsCsv(runs, names), error) ||
        !paint(population_chart::draw(rows), options.out + "/balance.png", error)) {
        std::cerr << "simulate: " << error << '\n';
        return 1;
    }
    printTable(rows);
    std::fprintf(stderr, "population: %zu players, %zu plays in %.1f s on %d workers\n",
                 players.size(), runs.size(), wall, plan.jobs);
    return 0;
}

}  // namespace population
