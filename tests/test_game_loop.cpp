/*
 * Plays the game through timed scripts and checks the JSON dumps they write. A script gives the
 * second at which to tap, press a key, autoplay, dump or quit, and its dumps are read back from
 * the run's folder once run has returned 0. Calling run again on the same HeadlessRun carries on
 * from the saved progress, while startFrom puts an older store in place and so has to come before
 * run. The dumps hold the scene, the objects, GameData and the store; active and text look objects
 * up by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/HeadlessRun.h"

// The whole game through the headless binary: cold start, menu, world map, shop, a won level
// and back, then a restart on the same data folder.
namespace {

// Seed, frame rate and clock are fixed so that a run can be repeated. The date also matters to the
// last case, which expects its day number in the store.
const std::string kArgs = "--seed 7 --fps 30 --clock 2026-12-23T10:00:00";
// Taps name the scene first, but paths in a dump do not, so some checks below drop the four
// characters "Map/" with substr(4).
const std::string kCards = "Map/Canvas/WorldMap/Scroll/Content/";

// The run's data folder starts with the store of tests/fixtures/`fixture`, saved by an older game.
void startFrom(HeadlessRun& r, const std::string& fixture) {
    // The folder has to exist before the copy. copy_file throws if the target is already there, so
    // call this once, before the first run.
    std::filesystem::create_directories(r.path("data"));
    std::filesystem::copy_file(FC_TEST_FIXTURES "/" + fixture + "/progress.sqlite",
                               r.path("data/progress.sqlite"));
}

// A path that is not in the dump counts as a failure of its own. Without that, expecting false
// would also pass for a misspelt or missing object.
bool active(const nlohmann::json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return o["active"].get<bool>();
    ADD_FAILURE() << "no object " << path;
    return false;
}

std::string text(const nlohmann::json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path && o.contains("text")) return o["text"];
    return "(no text)";
}

}  // namespace

TEST(GameLoop, ColdStartToAWonLevelAndBackThenARestartKeepsTheProgress) {
    HeadlessRun r("loop");
    // Times count from the start of the run, and each step needs the one before it to have
    // finished. The level entered at 4.3 is left to play until 84.0, when its result should be on
    // screen for the tap on Next.
    std::string script =
        "at 1.0 dump {dir}/loading.json\n"
        "at 3.2 dump {dir}/menu.json\n"
        "at 3.3 tap-object Map/Canvas/Menu/Play\n"
        "at 3.6 dump {dir}/map.json\n"
        "at 3.7 tap-object " +
        kCards +
        "Level1\n"
        "at 4.0 tap-object Map/Canvas/Shop/Panel/X2\n"
        "at 4.2 dump {dir}/shop.json\n"
        "at 4.3 tap-object Map/Canvas/Shop/Panel/Play\n"
        "at 7.0 dump {dir}/level.json\n"
        "at 7.0 autoplay 0.5\n"
        "at 84.0 dump {dir}/result.json\n"
        "at 84.1 tap-object MainGame/Canvas/PanelGameOver/Buttons/Next\n"
        "at 85.0 dump {dir}/back.json\n"
        "at 85.1 tap-object " +
        kCards +
        "Level2\n"
        "at 85.4 dump {dir}/level2.json\n"
        "at 85.5 quit\n";
    // The dumps are read only after a good exit.
    ASSERT_EQ(r.run(kArgs, script), 0) << r.errors;

    auto loading = r.json("loading.json");
    EXPECT_EQ(loading["scene"], "Map");
    EXPECT_TRUE(active(loading, "Loading"));
    EXPECT_FALSE(active(loading, "Canvas/Menu"));

    auto menu = r.json("menu.json");
    EXPECT_TRUE(active(menu, "Canvas/Menu"));
    EXPECT_EQ(menu["GameData"]["Gold"], 5);
    EXPECT_EQ(text(menu, "Canvas/Gold/Value"), "5");

    auto map = r.json("map.json");
    EXPECT_TRUE(active(map, "Canvas/WorldMap"));

    auto shop = r.json("shop.json");
    EXPECT_TRUE(active(shop, "Canvas/Shop"));
    EXPECT_EQ(shop["GameData"]["Level"], 1);
    EXPECT_EQ(shop["GameData"]["X2"], true);
    // X2 cost 3 of the 5 gold, and the store already holds the 2 that are left.
    EXPECT_EQ(shop["store"]["Gold"], 2);

    auto level = r.json("level.json");
    EXPECT_EQ(level["scene"], "MainGame");
    EXPECT_EQ(level["GameData"]["BaseScore"], 20);

    auto result = r.json("result.json");
    EXPECT_EQ(result["scene"], "MainGame");
    // A lower bound, since the points that autoplay makes are not pinned to one number.
    EXPECT_GE(result["GameData"]["Score"].get<int>(), 1670) << "level 1 wants 1670";
    EXPECT_EQ(text(result, "Canvas/PanelGameOver/ThongBao"), "Level 1  completed");

    auto back = r.json("back.json");
    EXPECT_EQ(back["scene"], "Map");
    EXPECT_TRUE(active(back, "Canvas/WorldMap")) << "Next opens the world map directly";
    EXPECT_FALSE(active(back, "Canvas/Menu"));
    EXPECT_FALSE(active(back, "Loading"));
    EXPECT_EQ(back["GameData"]["NextLevel"], false);
    EXPECT_EQ(back["store"]["LEVEL1"], 1);
    EXPECT_EQ(back["store"]["BEST"], 1);
    int score = back["store"]["HIGH1"];  // the last points reached the score after the dump above
    EXPECT_GE(score, result["GameData"]["Score"].get<int>());
    EXPECT_EQ(text(back, "Canvas/WorldMap/Scroll/Content/Level1/High"), std::to_string(score));

    auto level2 = r.json("level2.json");
    EXPECT_TRUE(active(level2, "Canvas/Shop")) << "level 2 is open";
    EXPECT_EQ(level2["GameData"]["Level"], 2);

    // A restart on the same data folder: no loading gift, the same gold, level and high score.
    std::string again =
        "at 3.2 dump {dir}/again.json\n"
        "at 3.3 tap-object Map/Canvas/Menu/Play\n"
        "at 3.6 tap-object " +
        kCards +
        "Level2\n"
        "at 3.9 dump {dir}/again-shop.json\n"
        "at 4.0 quit\n";
    // The same HeadlessRun is used again, so this run finds the store that the first one left.
    ASSERT_EQ(r.run(kArgs, again), 0) << r.errors;
    auto restart = r.json("again.json");
    EXPECT_EQ(restart["GameData"]["Gold"], 2);
    EXPECT_EQ(text(restart, "Canvas/Gold/Value"), "2");
    EXPECT_EQ(restart["store"]["HIGH1"], score);
    auto restartShop = r.json("again-shop.json");
    EXPECT_EQ(text(restartShop, "Canvas/WorldMap/Scroll/Content/Level1/High"),
              std::to_string(score));
    EXPECT_TRUE(active(restartShop, "Canvas/Shop")) << "level 2 is still open";
    EXPECT_EQ(restartShop["GameData"]["Level"], 2);
}

TEST(GameLoop, TheQuitDialogEndsTheRunCleanlyAndSavesTheStore) {
    HeadlessRun r("quit");
    // The script has no quit command of its own, so a clean exit has to come from the dialog's
    // Yes. The dump at 10 is there to show that the run did not go on.
    std::string script =
        "at 3.2 tap-object Map/Canvas/Menu/FreeGold\n"
        "at 3.5 key back\n"
        "at 3.8 tap-object Map/Canvas/Quit/Panel/Yes\n"
        "at 10 dump {dir}/never.json\n";
    ASSERT_EQ(r.run(kArgs, script), 0) << r.errors;
    EXPECT_FALSE(std::filesystem::exists(r.path("never.json"))) << "the run ended at the quit";
    ASSERT_EQ(r.run(kArgs, "at 3.2 dump {dir}/after.json\nat 3.3 quit\n"), 0) << r.errors;
    // The 5 gold of a first start and 1 from FreeGold. The second run takes none itself, so the 6
    // must have been saved at the quit.
    EXPECT_EQ(r.json("after.json")["store"]["Gold"], 6);
}

// Progress saved by the game before stars were counted (level 1 won, HIGH1 9540): it loads
// as it was, shows no stars, and the next won level earns its own without touching the old.
TEST(GameLoop, AStoreFromBeforeStarsLoadsAndPlaysUnchanged) {
    HeadlessRun r("before-stars");
    startFrom(r, "store-before-stars");
    std::string script =
        "at 3.3 tap-object Map/Canvas/Menu/Play\n"
        "at 3.6 dump {dir}/map.json\n"
        "at 3.7 tap-object " +
        kCards +
        "Level2\n"
        "at 4.3 tap-object Map/Canvas/Shop/Panel/Play\n"
        "at 7.0 autoplay expert\n"
        "at 84.0 dump {dir}/result.json\n"
        "at 84.1 quit\n";
    ASSERT_EQ(r.run(kArgs, script), 0) << r.errors;

    auto map = r.json("map.json");
    // The whole store is compared, so a key that is added, dropped or changed just by loading and
    // opening the map fails here.
    EXPECT_EQ(map["store"], (nlohmann::json{{"BEST", 1},
                                            {"FirstTime", 1},
                                            {"HIGH1", 9540},
                                            {"LEVEL1", 1},
                                            {"THE_FIRST", 1},
                                            {"Gold", 5}}));
    EXPECT_EQ(text(map, kCards.substr(4) + "Level1/High"), "9540");
    // The old store has no STAR1, so level 1 shows none of its three stars although it is won.
    for (int star = 1; star <= 3; ++star)
        EXPECT_FALSE(active(map, kCards.substr(4) + "Level1/Stars/Star" + std::to_string(star)));

    auto result = r.json("result.json");
    EXPECT_EQ(text(result, "Canvas/PanelGameOver/ThongBao"), "Level 2  completed");
    EXPECT_EQ(result["store"]["HIGH1"], 9540);
    EXPECT_EQ(result["store"]["LEVEL2"], 2);
    // At least one star for a won level; how many depends on how well autoplay did.
    EXPECT_GE(result["store"]["STAR2"].get<int>(), 1);
    // Winning level 2 must not give level 1 stars after the fact.
    EXPECT_FALSE(result["store"].contains("STAR1"));
}

// Progress saved by the game before the help after failures and the daily gift (level 1 won
// with 3 stars, HIGH1 8000, one free gold taken): it loads as it was, today's gift is there to
// take, and a failed level 2 adds its count of failures and nothing else.
TEST(GameLoop, AStoreFromBeforeTheHelpAndTheDailyGiftLoadsAndPlaysUnchanged) {
    HeadlessRun r("before-help");
    startFrom(r, "store-before-help");
    // There is no autoplay here: nobody plays level 2 after the tap on Play at 4.4, so it has
    // failed by the dump at 80.0.
    std::string script =
        "at 3.2 dump {dir}/menu.json\n"
        "at 3.3 tap-object Map/Canvas/Menu/FreeGold\n"
        "at 3.4 dump {dir}/gift.json\n"
        "at 3.5 tap-object Map/Canvas/Menu/Play\n"
        "at 3.8 tap-object " +
        kCards +
        "Level2\n"
        "at 4.4 tap-object Map/Canvas/Shop/Panel/Play\n"
        "at 80.0 dump {dir}/result.json\n"
        "at 80.1 quit\n";
    ASSERT_EQ(r.run(kArgs, script), 0) << r.errors;
    // The expected stores are built in steps, each a copy of the last with only the keys that
    // should change: before, then gifted, then failed.
    const nlohmann::json before = {{"BEST", 1},     {"FirstTime", 1}, {"Gold", 6},
                                   {"HIGH1", 8000}, {"LEVEL1", 1},    {"STAR1", 3},
                                   {"THE_FIRST", 1}};
    EXPECT_EQ(r.json("menu.json")["store"], before);
    nlohmann::json gifted = before;
    // The gift adds one gold to the 6 in the old store.
    gifted["Gold"] = 7;
    // The day is counted from 1970: 1797984000 / 86400 = 20810 exactly, the date given by --clock
    // in kArgs.
    gifted["GIFT_DAY"] = 1797984000 / 86400;  // 2026-12-23
    EXPECT_EQ(r.json("gift.json")["store"], gifted);
    nlohmann::json failed = gifted;
    failed["TRIES2"] = 1;
    auto result = r.json("result.json");
    EXPECT_EQ(result["scene"], "MainGame");
    // Full equality also shows what did not happen: no LEVEL2, HIGH2 or STAR2 appears, and the
    // gold is still 7.
    EXPECT_EQ(result["store"], failed);
}
