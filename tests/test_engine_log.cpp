/*
 * Writes numbered lines far past the log's limit and checks that only an unbroken run of the
 * newest ones remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/debug/Log.h"

namespace {

TEST(Log, KeepsTheLatestLinesWithoutGrowingForever) {
    engine::Log log;
    log.setEcho(false);
    const size_t written = engine::Log::kKeptLines * 3 + 17;
    for (size_t i = 0; i < written; ++i) log.write("line " + std::to_string(i));
    const auto& lines = log.lines();
    // The bounds leave a quarter of slack above kKeptLines, so the number kept need not be exact.
    EXPECT_GE(lines.size(), engine::Log::kKeptLines);
    EXPECT_LE(lines.size(), engine::Log::kKeptLines * 5 / 4);
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
    // Nothing is skipped inside what is kept.
    EXPECT_EQ(lines.front(), "line " + std::to_string(written - lines.size()));
}

}  // namespace
