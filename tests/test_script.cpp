/*
 * Checks the script parser on text alone, without an engine: one test reads back the commands of a
 * good script, the other feeds in bad ones and compares the messages. Both pass "s" as the file
 * name, which is why the expected errors begin with it.
 */
#include <gtest/gtest.h>

#include "platform/headless/Script.h"

TEST(Script, ParsesCommandsCommentsAndBlankLines) {
    std::vector<engine::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(
        engine::parseScript("# start\n\nat 0 tap 240 400\nat 1.5 tap-cell 0 6 # corner\n"
                            "at 2 autoplay 0.5\nat 2 autoplay off\nat 3 key back\nat 9 quit\n",
                            "s", cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[1].name, "tap-cell");
    EXPECT_DOUBLE_EQ(cmds[1].at, 1.5);
    EXPECT_EQ(cmds[1].args, (std::vector<std::string>{"0", "6"}));
    EXPECT_EQ(cmds[1].line, 4);
}

TEST(Script, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {{"tap 1 2\n", "s:1: expected \"at T COMMAND\""},
                 {"at x tap 1 2\n", "s:1: expected \"at T COMMAND\""},
                 {"at 1\n", "s:1: missing command"},
                 {"at 0 tap a b\n", "s:1: \"a\" is not a number"},
                 {"at 0 autoplay soon\n", "s:1: autoplay takes seconds or \"off\""},
                 {"at 0 quit now\n", "s:1: usage: at T quit"},
                 {"\nat 0 dump\n", "s:2: usage: at T dump FILE.json"},
                 // Numbers are checked where they are read, so nothing later overflows or hangs.
                 {"at nan quit\n", "s:1: expected \"at T COMMAND\""},
                 {"at inf quit\n", "s:1: expected \"at T COMMAND\""},
                 {"at 1e308 quit\n", "s:1: time \"1e308\" is not a number from 0 to 1e+06"},
                 {"at -1 quit\n", "s:1: time \"-1\" is not a number from 0 to 1e+06"},
                 {"at 0.5 tap 1e50 5\n", "s:1: \"1e50\" is not a number from -100000 to 100000"},
                 {"at 0 tap-cell 99999999999 0\n",
                  "s:1: \"99999999999\" is not a whole number from 0 to 1000"},
                 {"at 0 tap-cell 1.9 2.5\n", "s:1: \"1.9\" is not a whole number from 0 to 1000"},
                 {"at 0 tap-cell -1 0\n", "s:1: \"-1\" is not a whole number from 0 to 1000"},
                 {"at 0 autoplay inf\n", "s:1: autoplay takes seconds or \"off\""}};
    for (auto& c : cases) {
        std::vector<engine::ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(engine::parseScript(c.text, "s", cmds, error)) << c.text;
        // rfind with position 0 tests for a prefix, so a message may go on after the expected
        // text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}
