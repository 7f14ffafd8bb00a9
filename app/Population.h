#pragma once
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Simulator.h"

// Players who retry. For each level, simulated human players (app/HumanModel.h) of each skill
// group play attempts until a win, at most kMaxAttempts, with the softening after failures in a
// row active. Skill is the player's percentile, so the population is uniform in skill: the ten
// deciles' centres stand for it, and the 30th, 50th and 70th percentile players are measured
// on their own.
namespace population {

constexpr int kMaxAttempts = 30;
constexpr size_t kDeciles = 10;
constexpr int kStuckAfter = 10;  // attempts: more than this and a player is stuck
// The player's economy: the first run's gold, one daily gift a day of kAttemptsADay attempts,
// and the cheapest booster (15 more seconds) bought on a retry whenever it can be paid.
constexpr int kFirstGold = 5, kBoosterPrice = 2, kAttemptsADay = 10;

// One skill group at one level.
struct Row {
    int level = 0;
    std::string model;
    double skill = 0;
    int players = 0, attempts = 0;
    double firstWinRate = 0;  // wins of first attempts (before any softening)
    double winRatePerAttempt = 0;
    double attemptsMedian = 0, attemptsP90 = 0;  // per win; kMaxAttempts + 1 for never
    double stuck = 0;                            // share of players past kStuckAfter attempts
    double stars[3] = {0, 0, 0};                 // shares of the wins with 1, 2 and 3 stars
    int star2 = 0, star3 = 0;  // the scores 40 % and 12.5 % of this group's wins reach
    double boosterShare = 0;   // share of retries the player's gold could boost
};

// The skill groups: the ten deciles' centres, then the 30th, 50th and 70th percentiles.
std::vector<double> skills();
std::string csv(const std::vector<Row>& rows);

// `fruitcascade --simulate --population ...`: writes balance.csv, runs.csv and balance.png
// (through `paint`).
int run(const Options& options, const simulator::PaintPng& paint);

}  // namespace population
