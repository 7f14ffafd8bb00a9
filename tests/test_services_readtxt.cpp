/*
 * Runs ReadTXT on small texts and compares the numbers it logs, the error count and the grid it
 * fills. ReadTxtRun writes the text into a temporary content folder, builds an engine on it and
 * steps one frame, in which the reading is done, so a test only has to look at the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "services/ReadTXT.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> logged;
    int errors;
};

// Reads `text` as the resource "New" of a content folder of its own, in the first frame.
class ReadTxtRun {
  public:
    explicit ReadTxtRun(const char* text) {
        // The folder carries the test's name, so different tests here do not share one. Several
        // runs within a test use the same folder in turn, which is why it is emptied first.
        dir_ = fs::path(::testing::TempDir()) /
               ("readtxt_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "text");
        // A null text writes no file, which is how a missing resource is tested, while "" writes
        // an empty one. Binary mode keeps "\r\n" as given, and the temporary stream closes the
        // file before the engine is built.
        if (text) std::ofstream(dir_ / "text" / "New.txt", std::ios::binary) << text;
        engine_ = std::make_unique<engine::Engine>(dir_.string());
        engine_->log().setEcho(false);
        reader_ = &engine_->CreateObject("ReadTXT").AddComponent<ReadTXT>();
        engine_->step(1.0 / 60);
    }
    ~ReadTxtRun() {
        // The engine goes before the content folder it was built on.
        engine_.reset();
        fs::remove_all(dir_);
    }
    const std::vector<std::string>& lines() const { return engine_->log().lines(); }
    int errors() const { return engine_->log().errorCount(); }
    const ReadTXT::Grid& grid() const { return reader_->grid(); }

  private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    ReadTXT* reader_ = nullptr;  // owned by the engine, which lives as long as this
};

TEST(ReadTxt, TheShippedFileFillsTwoRowsAndKeepsTheLastNumberInTheThird) {
    ReadTxtRun run("[1 2 3]\n[4 5 6]\n[7 8 9]\n");
    EXPECT_EQ(run.lines(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // All nine numbers are logged, but of 7, 8 and 9 only the 9 remains in the grid, in the first
    // column of the last row.
    EXPECT_EQ(run.grid(), (ReadTXT::Grid{{{1, 2, 3}, {4, 5, 6}, {9, 0, 0}}}));
    EXPECT_EQ(run.errors(), 0);
}

TEST(ReadTxt, TokensAreCutAtSeparatorsOnly) {
    // A number counts only once a separator follows it, so "1 2 3" logs 1 and 2.
    const Case cases[] = {
        {"a last token without a separator is dropped", "1 2 3", {"1", "2"}, 0},
        {"runs of separators give no empty tokens", "]\n[ 7]\n[ [8 ]", {"7", "8"}, 0},
        {"a carriage return belongs to the token and parses", "5\r\n6\r\n", {"5", "6"}, 0},
        {"a leading minus sign", "-4 ", {"-4"}, 0},
        {"a leading plus sign", "+4 ", {"4"}, 0},
        {"the largest and smallest 32-bit values",
         "2147483647 -2147483648 ",
         {"2147483647", "-2147483648"},
         0},
        {"an empty text", "", {}, 0},
    };
    for (const Case& c : cases) {
        ReadTxtRun run(c.text);
        EXPECT_EQ(run.lines(), c.logged) << c.what;
        EXPECT_EQ(run.errors(), c.errors) << c.what;
    }
}

TEST(ReadTxt, ABadTokenStopsTheReadingWithOneErrorAfterTheEarlierNumbers) {
    // 2147483648 is one above the largest 32-bit value. A tab is no separator, so "4\t2" is a
    // single bad token.
    const char* bad[] = {"x1", "-", "2147483648", "4\t2", "+-4"};
    for (const char* token : bad) {
        const std::string text = std::string("1 2 ") + token + " 3 ";
        ReadTxtRun run(text.c_str());
        ASSERT_EQ(run.lines().size(), 3u) << token;
        EXPECT_EQ(run.lines()[0], "1");
        EXPECT_EQ(run.lines()[1], "2");
        EXPECT_NE(run.lines()[2].find("\"New\""), std::string::npos) << run.lines()[2];
        EXPECT_NE(run.lines()[2].find(std::string("\"") + token + "\""), std::string::npos)
            << run.lines()[2];
        EXPECT_EQ(run.errors(), 1) << token;
        // The 3 behind the bad token is not read, so the third cell keeps its 0.
        EXPECT_EQ(run.grid()[0][2], 0) << token;
    }
}

TEST(ReadTxt, AMissingResourceIsOneErrorAndStoresNothing) {
    ReadTxtRun run(nullptr);
    ASSERT_EQ(run.lines().size(), 1u);
    EXPECT_NE(run.lines()[0].find("\"New\""), std::string::npos) << run.lines()[0];
    EXPECT_EQ(run.errors(), 1);
    EXPECT_EQ(run.grid(), ReadTXT::Grid{});
}

}  // namespace
