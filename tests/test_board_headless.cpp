/*
 * Drives whole runs of the program through scripts of timed commands, then judges them by exit
 * code, error text and the JSON dumps they leave. The tap test needs two runs: the first shows
 * which grid a seed produces, the second repeats that seed and taps the largest group found there.
 * The other tests cover autoplay to the end of a level, a tap in a scene that has no board, and a
 * content folder lacking one effect template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/HeadlessRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The single quotes are part of the string and keep the JSON together as one argument among the
// options.
const char* kLevel = R"('{"Level":1,"MissionType":"SCORE","TargetScore":500,"TimePlay":60}')";

struct Group {
    int row = -1, column = -1, size = 0;
};

// The largest 8-connected group of a dumped grid (row 0 first).
Group largestGroup(const json& grid) {
    // Flood fill with an explicit stack. The result names the first cell of the group in scan
    // order; any member would do for a tap, since the whole group hangs together.
    Group best;
    std::set<std::pair<int, int>> seen;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) {
            if (seen.count({r, c})) continue;
            std::vector<std::pair<int, int>> stack{{r, c}};
            // Cells are marked when pushed, not when popped; otherwise a cell reached from two
            // neighbours would be counted twice.
            seen.insert({r, c});
            int n = 0;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                ++n;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        int nx = x + dx, ny = y + dy;
                        // The last row is 8 and the last column 6. The step dx = dy = 0 needs no
                        // test of its own, as the cell itself is already in the set.
                        if (nx < 0 || ny < 0 || nx > 8 || ny > 6 || seen.count({nx, ny})) continue;
                        if (grid[nx][ny] != grid[x][y]) continue;
                        seen.insert({nx, ny});
                        stack.push_back({nx, ny});
                    }
            }
            // The strict comparison keeps the earliest of several equally large groups.
            if (n > best.size) best = {r, c, n};
        }
    return best;
}

// Expected points at a base of 10, written out here so that the test does not lean on the board's
// own function. 7 tiles give 10 * (7 + 2) = 90, while 12 give only 120 because 12 % 6 is 0.
int points(int n) {
    return n >= 6 ? 10 * (n + 2 * (n % 6)) : 10 * n;
}
}  // namespace

TEST(BoardHeadless, TapCellRemovesAGroupAndTheDumpShowsGridScoreAndCounters) {
    // This run only looks. Seed and level must equal those of the second run, or the chosen cell
    // would belong to another grid.
    HeadlessRun first("board-look");
    ASSERT_EQ(first.run(std::string("--scene BoardSandbox --seed 7 --level-def ") + kLevel,
                        "at 2.4 dump {dir}/before.json\nat 2.4 quit\n"),
              0)
        << first.errors;
    json before = first.json("before.json")["board"];
    EXPECT_EQ(before["click"], true);
    EXPECT_EQ(before["isPause"], false);
    EXPECT_EQ(before["isGameOver"], false);
    EXPECT_EQ(before["Score"], 0);
    EXPECT_EQ(before["timeplay"], 59);
    ASSERT_EQ(before["grid"].size(), 9u);
    Group g = largestGroup(before["grid"]);
    ASSERT_GE(g.size, 3) << "a fresh board of six kinds offers a move";

    HeadlessRun run("board-tap");
    // The dump at 2.42 falls 0.02 s after the tap, in the middle of the removal; the one at 4
    // comes once the board is full again.
    std::string script = "at 2.4 tap-cell " + std::to_string(g.row) + " " +
                         std::to_string(g.column) +
                         "\nat 2.42 screenshot {dir}/during.png\nat 2.42 dump {dir}/during.json"
                         "\nat 4 dump {dir}/after.json\nat 4 quit\n";
    ASSERT_EQ(run.run(std::string("--scene BoardSandbox --seed 7 --level-def ") + kLevel, script),
              0)
        << run.errors;
    json during = run.json("during.json");
    EXPECT_EQ(during["board"]["click"], false);
    EXPECT_TRUE(during["board"]["grid"][g.row][g.column].is_null());
    // Points move from the board's pending Score to the one in GameData bit by bit, so only their
    // sum is certain at this moment.
    EXPECT_EQ(during["board"]["Score"].get<int>() + during["GameData"]["Score"].get<int>(),
              points(g.size));
    EXPECT_TRUE(fs::file_size(run.path("during.png")) > 1000);
    json after = run.json("after.json");
    EXPECT_EQ(after["GameData"]["Score"], points(g.size));
    EXPECT_EQ(after["board"]["click"], true);
    for (auto& row : after["board"]["grid"])
        for (auto& kind : row) EXPECT_TRUE(kind.is_string()) << "refilled";
    bool scoreText = false;
    // Objects without a text yield the empty default and simply fail to match.
    for (auto& o : after["objects"])
        if (o.value("text", "") == "Score " + std::to_string(points(g.size))) scoreText = true;
    EXPECT_TRUE(scoreText);
}

TEST(BoardHeadless, AutoplayPlaysAWholeLevelToItsEnd) {
    HeadlessRun run("board-auto");
    ASSERT_EQ(
        run.run(
            "--scene BoardSandbox --seed 3 --level-def "
            R"('{"Level":4,"MissionType":"COLLECTION","Collection":[{"KeoCollection":"TAO","Count":10},{"KeoCollection":"OT","Count":8}],"TimePlay":10}')",
            "at 2 autoplay 1\nat 40 dump {dir}/end.json\nat 40 quit\n"),
        0)
        << run.errors;
    // The level lasts 10 s, so by 40 s the clock has run out and the pending points have had time
    // to drain.
    json end = run.json("end.json");
    EXPECT_EQ(end["board"]["isGameOver"], true);
    EXPECT_EQ(end["board"]["timeplay"], 0);
    EXPECT_GT(end["GameData"]["Score"].get<int>(), 0);
    EXPECT_GT(end["GameData"]["NumKeo1"].get<int>() + end["GameData"]["NumKeo2"].get<int>(), 0)
        << "the bot goes for the kinds still needed";
    EXPECT_EQ(end["board"]["Score"], 0) << "every pending point reached the score";
}

TEST(BoardHeadless, TapCellWithoutABoardEndsTheRun) {
    HeadlessRun run("board-none");
    // The script has no quit line: the failing command itself must end the run, with code 1.
    EXPECT_EQ(run.run("--scene RenderCheck", "at 0.5 tap-cell 0 0\n"), 1);
    EXPECT_NE(run.errors.find("no tile in cell [0, 0]"), std::string::npos) << run.errors;
}

TEST(BoardHeadless, AMissingEffectTemplateStopsTheStart) {
    HeadlessRun run("board-content");
    fs::path content = run.dir / "content", shipped = FC_CONTENT_DIR;
    // prefabs has to be a real folder here. A link to the shipped one would bring the complete EF
    // folder along.
    fs::create_directories(content / "prefabs");
    // Everything except prefabs is linked, not copied. On POSIX systems the directory form of the
    // call links plain files too.
    for (auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "prefabs")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    for (auto& entry : fs::directory_iterator(shipped / "prefabs"))
        if (entry.path().filename() != "EF")
            fs::create_directory_symlink(entry.path(),
                                         content / "prefabs" / entry.path().filename());
    fs::create_directories(content / "prefabs/EF");
    // Leaves out explosionYellow, so that is the template the error has to name.
    for (const char* e : {"explosionRed", "explosionGreen", "explosionPink"})
        fs::copy(shipped / "prefabs/EF" / (std::string(e) + ".json"), content / "prefabs/EF");
    EXPECT_EQ(run.run("--scene BoardSandbox --content " + content.string(), "at 1 quit\n"), 1);
    EXPECT_NE(run.errors.find("prefabs/EF/explosionYellow.json: the effect template is missing"),
              std::string::npos)
        << run.errors;
}
