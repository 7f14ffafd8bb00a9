#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/HeadlessRun.h"

// A few levels across the curve, a few fixed seeds each: a change to the levels or the game
// that throws a level far out of the win rates it was tuned to fails here. (The whole curve is
// `fruitcascade --simulate --runs 200`; see docs/balance.csv.)
TEST(BalanceCurve, SampleLevelsStayNearTheirBands) {
    constexpr double kWideMargin = 0.3;  // ten runs a model: only a real shift gets this far
    HeadlessRun r("balance-curve");
    ASSERT_EQ(
        r.run("--simulate --levels 3,12,26,35,44,58 --runs 10 --jobs 4 --out " + r.path("out")), 0)
        << r.errors;
    std::ifstream in(r.path("out/balance.csv"));
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(line.rfind("level,model,runs,win_rate,", 0), 0u) << line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::vector<std::string> f;
        for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
        ASSERT_EQ(f.size(), 13u) << line;
        double rate = std::stod(f[3]), low = std::stod(f[10]), high = std::stod(f[12]);
        EXPECT_GE(rate, low - kWideMargin) << "level " << f[0] << ", " << f[1];
        EXPECT_LE(rate, high + kWideMargin) << "level " << f[0] << ", " << f[1];
        ++rows;
    }
    EXPECT_EQ(rows, 6 * 3);
}
