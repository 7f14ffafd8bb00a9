#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "tests/HeadlessRun.h"

namespace {

std::string helpOutput() {
    HeadlessRun r("help");
    EXPECT_EQ(r.run("--help"), 0) << r.errors;
    return r.output;
}

// The flags a text names: "--word" and "-h", man-page escapes ("\-\-") removed first.
std::set<std::string> flagsIn(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
    std::set<std::string> flags;
    std::regex flag(R"((^|[\s\[])(--[a-z][a-z-]*|-h)\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), flag), end; it != end; ++it)
        flags.insert((*it)[2]);
    return flags;
}

}  // namespace

TEST(Help, VersionPrintsTheBuildsVersion) {
    HeadlessRun r("version");
    EXPECT_EQ(r.run("--version"), 0) << r.errors;
    EXPECT_EQ(r.output, "fruitcascade " FC_VERSION "\n");
}

TEST(Help, NamesEveryScriptCommandAndLevelField) {
    std::string help = helpOutput();
    for (const char* word :
         {"tap X Y", "tap-object PATH", "tap-cell R C", "key back", "autoplay SECONDS|off",
          "screenshot FILE.png", "dump FILE.json", "quit", "Level ", "MissionType", "TargetScore",
          "Collection", "KeoCollection", "Count", "TimePlay", "DAU DUA OT TAO HANH NGO"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// Each flag the help lists is one the parser takes (a missing value, not an unknown option),
// and the manual page lists the same ones.
TEST(Help, EveryListedFlagIsParsedAndInTheManualPage) {
    std::set<std::string> listed = flagsIn(helpOutput());
    EXPECT_GE(listed.size(), 15u);
    for (auto& flag : listed) {
        HeadlessRun r("flag");
        r.run("--seconds 0 " + flag);
        EXPECT_EQ(r.errors.find("unknown option"), std::string::npos) << flag << ": " << r.errors;
    }
    std::ifstream man(FC_MAN_PAGE);
    std::stringstream page;
    page << man.rdbuf();
    EXPECT_EQ(flagsIn(page.str()), listed);
}

TEST(Help, TheLevelDefExamplePlays) {
    std::string help = helpOutput();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(help, m, std::regex(R"(--level-def \\\s*'([^']+)')"))) << help;
    HeadlessRun r("example");
    EXPECT_EQ(r.run("--scene MainGame --seconds 6 --level-def '" + m[1].str() + "'",
                    "at 5 dump {dir}/d.json\n"),
              0)
        << r.errors;
    EXPECT_EQ(r.json("d.json")["GameData"]["MissionType"], "COLLECTION");
}
