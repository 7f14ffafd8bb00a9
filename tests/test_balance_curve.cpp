#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

// Levels of four bands whose goal (25 % to 55 %) leaves room both ways: a halved target
// takes the median player near 100 %, a doubled one near 0.
const char* const kLevels = "14,24,34,47,54";
constexpr int kRuns = 20;
constexpr double kMargin = 0.25;  // twenty runs: only a real shift gets this far

struct Rate {
    double rate, low, high;  // the median player's first-attempt win rate, and the goal band
};

// The sampled levels' rates with the targets of `content`.
std::vector<Rate> ratesOf(HeadlessRun& r, const std::string& content) {
    EXPECT_EQ(r.run("--simulate --content " + content + " --levels " + kLevels +
                    " --bots human:0.50 --runs " + std::to_string(kRuns) + " --jobs 4 --out " +
                    r.path("out")),
              0)
        << r.errors;
    std::ifstream in(r.path("out/balance.csv"));
    std::string line;
    std::getline(in, line);
    std::vector<Rate> rates;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::vector<std::string> f;
        for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
        rates.push_back({std::stod(f.at(3)), std::stod(f.at(10)), std::stod(f.at(12))});
    }
    EXPECT_EQ(rates.size(), 5u);
    return rates;
}

bool offTheGoal(const Rate& r) {
    return r.rate < r.low - kMargin || r.rate > r.high + kMargin;
}

// A copy of the content with every target and count multiplied by `factor`.
std::string scaledContent(const fs::path& dir, double factor) {
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(FC_CONTENT_DIR))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(FC_CONTENT_DIR) / "scenes"))
        fs::copy_file(entry.path(), dir / "scenes" / entry.path().filename());
    std::ifstream in(dir / "scenes/Map.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string map = text.str(), out;
    const std::regex target(R"(("TargetScore"|"Count"): (\d+))");
    auto at = map.cbegin();
    for (std::sregex_iterator m(map.begin(), map.end(), target), end; m != end; ++m) {
        out.append(at, (*m)[0].first);
        out += (*m)[1].str() + ": " +
               std::to_string(std::max(1L, std::lround(std::stod((*m)[2].str()) * factor)));
        at = (*m)[0].second;
    }
    out.append(at, map.cend());
    std::ofstream(dir / "scenes/Map.json") << out;
    return dir.string();
}

}  // namespace

// A few levels across the curve, a few fixed seeds each: the median player's first attempts
// stay near the goal. A halved or doubled target moves a level's rate out of its band (or to
// the end of the scale, where the band reaches): the check above catches it. (The whole curve
// with retries is `fruitcascade --simulate --population`; see docs/balance.csv.)
TEST(BalanceCurve, SampleLevelsStayNearTheGoalAndHalvedOrDoubledTargetsAreCaught) {
    HeadlessRun r("balance-curve");
    const auto tuned = ratesOf(r, FC_CONTENT_DIR);
    for (const Rate& t : tuned) EXPECT_FALSE(offTheGoal(t)) << t.rate;
    const auto halved = ratesOf(r, scaledContent(r.dir / "halved", 0.5));
    const auto doubled = ratesOf(r, scaledContent(r.dir / "doubled", 2.0));
    for (size_t i = 0; i < tuned.size() && i < halved.size() && i < doubled.size(); ++i) {
        EXPECT_TRUE(offTheGoal(halved[i]) || halved[i].rate >= 0.95) << i;
        EXPECT_TRUE(offTheGoal(doubled[i]) || doubled[i].rate <= 0.05) << i;
    }
}
