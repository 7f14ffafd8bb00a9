/*
 * Plays levels with simulated players and checks that the results are repeatable, complete and
 * properly reported. Most tests start the program through HeadlessRun and judge it by its exit
 * code, its error text and the files in its out folder; one calls the simulator directly, to have
 * its threads share this process. Repeatability is tested by comparing whole results between
 * worker counts and against recorded rows. The rest covers the table and chart, folders and files
 * that cannot be written, bad options, and a bot playing in the normal game scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "StoreFile.h"
#include "app/Register.h"
#include "app/Simulator.h"
#include "tests/HeadlessRun.h"

namespace {

// balance.csv as rows of named fields.
std::vector<std::map<std::string, std::string>> readCsv(const std::string& path) {
    // The first line gives the field names, and each later line is matched to them by position. A
    // short line leaves its missing fields empty and extra fields are dropped; quoted commas are
    // not understood. A file that cannot be opened gives no rows, so callers check the row count
    // first.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> names;
    std::getline(in, line);
    std::stringstream header(line);
    for (std::string f; std::getline(header, f, ',');) names.push_back(f);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < names.size() && std::getline(fields, row[names[i]], ','); ++i) {
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// Each run is a fresh game (an engine of its own) on a worker thread: how runs are shared out
// cannot change them.
TEST(BalanceSimulator, ResultsDoNotDependOnTheNumberOfWorkers) {
    std::string csv[2], runs[2];
    int jobs[] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        HeadlessRun r("simulate-jobs");
        ASSERT_EQ(r.run("--simulate --levels 1-2 --runs 2 --jobs " + std::to_string(jobs[i]) +
                        " --out " + r.path("out")),
                  0)
            << r.errors;
        // The texts are compared byte for byte, so the order of the rows must not depend on which
        // worker finishes first either.
        csv[i] = readFile(r.path("out/balance.csv"));
        runs[i] = readFile(r.path("out/runs.csv"));
    }
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_EQ(runs[0], runs[1]);
    // The header line, then 2 levels x 3 models x 2 runs: 13 line ends. Without this, two equally
    // empty files would pass as equal.
    EXPECT_EQ(std::count(runs[0].begin(), runs[0].end(), '\n'), 1 + 2 * 3 * 2);
}

// One process, one engine a run on each of eight threads at once: every run plays as it does
// alone on one thread, the first ones at the same time as each other.
TEST(BalanceSimulator, EightThreadsInOneProcessPlayEveryRunAsOneThreadDoes) {
    // The simulator is called here without the program's own start-up, so the components have to
    // be registered before the first engine plays.
    registerAllComponents();
    simulator::Plan plan;
    plan.contentDir = FC_CONTENT_DIR;
    auto rows = simulator::levelRows(plan.contentDir);
    plan.rows.assign(rows.begin(), rows.begin() + 4);  // score and collection missions
    plan.models = player_models::all();
    plan.runs = 2;
    plan.jobs = 1;
    const auto alone = simulator::playAll(plan);
    // The plan changes in nothing but the number of jobs, so a difference between the two results
    // can come only from playing side by side.
    plan.jobs = 8;
    const auto together = simulator::playAll(plan);
    ASSERT_EQ(alone.size(), 4u * 3 * 2);
    EXPECT_EQ(alone, together);
    EXPECT_NE(alone[0].score, alone[1].score) << "the runs differ, so a shared game would show";
}

// The same seeds play the same games in every build (the libc++ one too): a change that alters
// how a seeded level plays shows here first.
TEST(BalanceSimulator, SeededRunsMatchTheirRecordedResults) {
    // In the won rows the last two fields add up to 55, as in 54 + 1 or 38 + 17; the lost run has
    // -1 in both, since it never reached the goal. A deliberate change to how level 1 plays needs
    // these rows recorded again.
    HeadlessRun r("simulate-golden");
    ASSERT_EQ(r.run("--simulate --levels 1 --runs 2 --jobs 2 --out " + r.path("out")), 0)
        << r.errors;
    EXPECT_EQ(readFile(r.path("out/runs.csv")),
              "level,model,seed,won,score,progress,seconds_to_goal,seconds_left_at_goal\n"
              "1,casual,1,1,1820,1820,54,1\n"
              "1,casual,2,0,1620,1620,-1,-1\n"
              "1,engaged,1,1,2630,2630,38,17\n"
              "1,engaged,2,1,2980,2980,32,23\n"
              "1,expert,1,1,6980,6980,11,44\n"
              "1,expert,2,1,6460,6460,14,41\n");
}

// A row per level and model, the chart as a PNG, a progress line; a quicker player scores more.
TEST(BalanceSimulator, WritesTheTableAndTheChart) {
    HeadlessRun r("simulate-out");
    ASSERT_EQ(r.run("--simulate --levels 1,3 --runs 3 --jobs 4 --out " + r.path("out")), 0)
        << r.errors;
    auto rows = readCsv(r.path("out/balance.csv"));
    // 2 levels x 3 models; the 3 runs of each pair are summed up in one row.
    ASSERT_EQ(rows.size(), 6u);
    std::map<std::string, double> median;
    for (auto& row : rows) {
        EXPECT_TRUE(row["level"] == "1" || row["level"] == "3") << row["level"];
        EXPECT_EQ(row["runs"], "3");
        // Medians are compared within level 1 alone, as scores of different levels say nothing
        // about who is quicker.
        if (row["level"] == "1") median[row["model"]] = std::stod(row["median"]);
    }
    EXPECT_LT(median["casual"], median["engaged"]);
    EXPECT_LT(median["engaged"], median["expert"]);
    std::string png = readFile(r.path("out/balance.png"));
    // The size fields read below end at byte 23, so a shorter file must stop the test here.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers high byte first, with the width at byte 16 and the height at byte 20.
    // A width of 960 is 00 00 03 C0: 3 x 256 + 192. The cast to unsigned char matters for bytes
    // such as C0, which a signed char would turn negative and spread over the higher bits.
    auto be32 = [&](size_t at) {
        auto b = [&](size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(png[i]));
        };
        return b(at) << 24 | b(at + 1) << 16 | b(at + 2) << 8 | b(at + 3);
    };
    EXPECT_EQ(be32(16), 960u);
    EXPECT_EQ(be32(20), 600u);
    EXPECT_NE(r.errors.find("simulate: levels 2/2"), std::string::npos) << r.errors;
}

TEST(BalanceSimulator, AnOutFolderThatCannotBeWrittenIsRefusedBeforeAnyRunPlays) {
    HeadlessRun r("simulate-badout");
    // A plain file stands where the parent folder should be, so "file/out" cannot be created
    // whatever the user's rights are.
    std::ofstream(r.path("file")) << "a file, not a folder";
    EXPECT_EQ(r.run("--simulate --levels 1 --runs 1 --jobs 1 --out " + r.path("file/out")), 2);
    EXPECT_NE(r.errors.find("simulate: cannot write " + r.path("file/out") + "/balance.csv"),
              std::string::npos)
        << r.errors;
    // No progress line in the errors: the refusal came before a level was finished.
    EXPECT_EQ(r.errors.find("simulate: levels"), std::string::npos) << r.errors;
}

TEST(BalanceSimulator, AResultFileThatCannotBeWrittenIsAnError) {
    HeadlessRun r("simulate-full");
    std::filesystem::create_directories(r.path("out"));
    // Opening this device works and writing to it fails, so the error appears only once there are
    // results to save. The exit code is then 1, not the 2 of a folder refused at the start.
    std::filesystem::create_symlink("/dev/full", r.path("out/runs.csv"));  // every write: ENOSPC
    EXPECT_EQ(r.run("--simulate --levels 1 --runs 1 --jobs 1 --out " + r.path("out")), 1);
    EXPECT_NE(r.errors.find("simulate: cannot write " + r.path("out") + "/runs.csv"),
              std::string::npos)
        << r.errors;
}

TEST(BalanceSimulator, BadChoicesAreUsageErrors) {
    // The error need only contain the expected text. Levels must be given in rising order: "3,1"
    // is refused here, while "1,3" is accepted in the table test above.
    struct Case {
        const char* args;
        int code;
        const char* error;
    } cases[] = {
        {"--simulate --levels 5-2", 2, "bad value \"5-2\" for --levels"},
        {"--simulate --levels 3,1", 2, "bad value \"3,1\" for --levels"},
        {"--simulate --bots casual,nobody", 2, "bad value \"casual,nobody\" for --bots"},
        {"--simulate --runs 0", 2, "bad value \"0\" for --runs"},
        {"--simulate --levels 61 --runs 1", 2, "simulate: the map has 60 levels"},
        {"--bot sleepy", 2, "bad value \"sleepy\" for --bot"},
        {"--simulate --seconds 5", 2, "--simulate plays the map's levels itself"},
        {"--simulate --bots human:1.5", 2, "bad value \"human:1.5\" for --bots"},
        {"--bot human:x", 2, "bad value \"human:x\" for --bot"},
        {"--population", 2, "--population is a way to --simulate"},
        {"--simulate --population --players 0", 2, "bad value \"0\" for --players"},
        {"--scene MainGame --level-def '{}'", 2, "--level-def, field \"Level\": missing"},
    };
    for (const auto& c : cases) {
        // A HeadlessRun for each case, so the message found cannot be left over from the case
        // before.
        HeadlessRun r("simulate-bad");
        EXPECT_EQ(r.run(c.args), c.code) << c.args;
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << c.args << ": " << r.errors;
    }
}

// A whole level played by a model from the start ends on its own; scripts name the models.
TEST(BalanceSimulator, ABotPlaysAWholeLevel) {
    HeadlessRun r("bot-level");
    ASSERT_EQ(
        r.run("--scene MainGame --seed 5 --bot engaged --level-def "
              "'{\"Level\":1,\"MissionType\":\"SCORE\",\"TargetScore\":700,\"TimePlay\":20}'"),
        0)
        << r.errors;
    // Turning the player on and off, or naming a skill between 0 and 1, is accepted in a script;
    // an unknown name or a skill of 2 ends the run with code 2, like a bad option.
    HeadlessRun script("bot-script");
    EXPECT_EQ(
        script.run("--scene MainGame", "at 2 autoplay expert\nat 3 autoplay off\nat 4 quit\n"), 0)
        << script.errors;
    EXPECT_EQ(script.run("--scene MainGame", "at 2 autoplay human:0.3\nat 4 quit\n"), 0)
        << script.errors;
    EXPECT_EQ(script.run("--scene MainGame", "at 2 autoplay sleepy\n"), 2);
    EXPECT_NE(script.errors.find("autoplay takes seconds or \"off\" or a player: casual, engaged, "
                                 "expert, human:S"),
              std::string::npos)
        << script.errors;
    EXPECT_EQ(script.run("--scene MainGame", "at 2 autoplay human:2\n"), 2) << "skill 0 to 1";
}
