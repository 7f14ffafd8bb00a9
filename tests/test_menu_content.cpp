#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "HeadlessRun.h"
#include "MapWorld.h"
#include "menu/BuyControll.h"
#include "menu/LevelControll.h"
#include "platform/content/ContentError.h"
#include "platform/core/ScreenRequest.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "state/GameData.h"

using namespace engine;
namespace fs = std::filesystem;

class MenuContent : public MapWorld {
  protected:
    std::vector<LevelControll*> levels() {
        std::vector<LevelControll*> list;
        for (int n = 1; GameObject* o = engine.FindPath(card(n)); ++n)
            list.push_back(o->GetComponent<LevelControll>());
        return list;
    }
};

// Targets per second rise with the level for each mission shape, among the normal levels: the
// hard levels (ending in 4 and 9, from level 6) ask more than their neighbours, and the pair
// levels are the breathers (ending in 5 and 0), which rise among themselves.
TEST_F(MenuContent, SixtyLevelsMixMissionsAndRiseGently) {
    openMap();
    engine.finishWorkAhead();
    auto list = levels();
    ASSERT_GE(list.size(), 60u);
    int score = 0, one = 0, two = 0;
    float lastScoreRate = 0, lastOneRate = 0, lastTwoRate = 0;
    int lastTime = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const LevelControll& l = *list[i];
        EXPECT_EQ(l.Level, static_cast<int>(i + 1));
        EXPECT_GE(l.TimePlay, lastTime) << l.Level;
        lastTime = l.TimePlay;
        if (l.MissionType == GameData::SCORE) {
            ++score;
            float rate = static_cast<float>(l.TargetScore) / l.TimePlay;
            EXPECT_GE(rate, lastScoreRate * 0.97f) << l.Level;
            lastScoreRate = rate;
            continue;
        }
        ASSERT_TRUE(l.Collection->size() == 1 || l.Collection->size() == 2) << l.Level;
        bool pair = l.Collection->size() == 2;
        (pair ? two : one)++;
        float rate = static_cast<float>((*l.Collection)[0].Count) / l.TimePlay;
        const bool hard = l.Level > 5 && (l.Level % 10 == 4 || l.Level % 10 == 9);
        if (hard) continue;
        float& last = pair ? lastTwoRate : lastOneRate;
        // The pair levels are the breathers: they rise among themselves, a little less evenly.
        EXPECT_GE(rate, last * (l.Level % 5 == 0 ? 0.85f : 0.97f)) << l.Level;
        last = rate;
    }
    EXPECT_EQ(list[0]->MissionType, GameData::SCORE) << "an easy start";
    EXPECT_GE(score, 15);
    EXPECT_GE(one, 15);
    EXPECT_GE(two, 8);
}

TEST_F(MenuContent, CardsSitApartOnTheMapAndTheNextLevelIsInViewAtEveryBest) {
    openWorldMap();
    auto& scroll = *at("Canvas/WorldMap/Scroll").GetComponent<ScrollRect>();
    Rect view = rectTransformOf(scroll.gameObject()).rect();
    auto list = levels();
    for (size_t i = 1; i < list.size(); ++i) {
        Vec2 a = rectTransformOf(list[i - 1]->gameObject()).anchoredPosition;
        Vec2 b = rectTransformOf(list[i]->gameObject()).anchoredPosition;
        EXPECT_GE((a - b).x * (a - b).x + (a - b).y * (a - b).y, 56.0f * 56.0f) << i + 1;
    }
    for (int best = 0; best < static_cast<int>(list.size()); ++best) {
        scroll.setVerticalNormalizedPosition(static_cast<float>(best) / -50.0f + 1.0f);
        Rect next = rectTransformOf(list[best]->gameObject()).rect();
        EXPECT_GE(next.y, view.y + 40) << "best " << best;
        EXPECT_LE(next.y + next.h + 30, view.y + view.h) << "best " << best << ", with its target";
    }
}

TEST_F(MenuContent, AFirstRunAffordsAtLeastOneBooster) {
    openWorldMap();
    tap(card(1));
    int cheapest = 1000;
    for (auto* o : engine.objects())
        if (auto* b = o->GetComponent<BuyControll>()) cheapest = std::min(cheapest, b->price);
    EXPECT_LE(cheapest, 5);
}

TEST_F(MenuContent, FixScreenAsksForThePortraitScreen) {
    Screen::takeResolutionRequest();
    openMap();
    frames(1);
    auto request = Screen::takeResolutionRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(*request, (ScreenResolution{480, 800, true}));
    EXPECT_FALSE(Screen::takeResolutionRequest().has_value()) << "taken once";
}

TEST_F(MenuContent, CitySwapsItsPanelsOnce) {
    openMenu();
    EXPECT_TRUE(shown("Canvas/City/Tip"));
    EXPECT_FALSE(shown("Canvas/City/Fruits"));
    tap("Canvas/City/Tip");
    EXPECT_FALSE(shown("Canvas/City/Tip"));
    EXPECT_TRUE(shown("Canvas/City/Fruits"));
}

// Bad level rows and click actions stop the start with a message naming what is wrong.
class MenuBadContent : public MapWorld {
  protected:
    fs::path dir = fs::temp_directory_path() / ("fc-menu-bad-" + std::to_string(::getpid()));
    MenuBadContent() {
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        for (const char* sub : {"pictures", "prefabs", "audio"})
            fs::create_directory_symlink(fs::path(FC_CONTENT_DIR) / sub, dir / sub);
    }
    ~MenuBadContent() override { fs::remove_all(dir); }

    // The error of a scene whose map content carries `levels` and a button with `click`.
    std::string errorOf(const std::string& levels, const std::string& click = "") {
        std::ofstream(dir / "scenes" / "Bad.json")
            << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                 {"name": "Shop"},
                 {"name": "Button", "components": [{"type": "Button"})"
            << (click.empty() ? "" : ", " + click) << R"(]},
                 {"name": "Content", "components": [{"type": "LevelCards",
                   "card": "Menu/LevelCard", "panelShop": "Canvas/Shop", "levels": [)"
            << levels << "]}]}]}]}";
        Engine bad(dir.string());
        bad.log().setEcho(false);
        try {
            bad.LoadSceneNow("Bad");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(MenuBadContent, RowsAreCheckedField_ByField) {
    const std::string ok =
        R"({"Level": 1, "MissionType": "SCORE", "TargetScore": 500, "TimePlay": 60, "at": [100, 100]})";
    EXPECT_EQ(errorOf(ok), "");
    struct Case {
        std::string row2;
        std::string expected;
    } cases[] = {
        {R"({"Level": 2, "MissionType": "SCORE", "TimePlay": 60, "at": [1, 2]})", "TargetScore"},
        {R"({"Level": 2, "MissionType": "COLLECT", "TimePlay": 60, "at": [1, 2]})", "MissionType"},
        {R"({"Level": 2, "MissionType": "COLLECTION", "TimePlay": 60, "at": [1, 2]})",
         "Collection"},
        {R"({"Level": 2, "MissionType": "COLLECTION", "Collection": [{"KeoCollection": "KIWI", "Count": 3}], "TimePlay": 60, "at": [1, 2]})",
         "KeoCollection"},
        {R"({"Level": 2, "MissionType": "COLLECTION", "Collection": [{"KeoCollection": "TAO", "Count": 1}, {"KeoCollection": "OT", "Count": 1}, {"KeoCollection": "DAU", "Count": 1}], "TimePlay": 60, "at": [1, 2]})",
         "one or two targets"},
        {R"({"Level": 2, "MissionType": "SCORE", "TargetScore": 500, "at": [1, 2]})", "TimePlay"},
        {R"({"Level": 2, "MissionType": "SCORE", "TargetScore": 500, "TimePlay": 60})", "at"},
        {R"({"Level": 3, "MissionType": "SCORE", "TargetScore": 500, "TimePlay": 60, "at": [1, 2]})",
         "must be Level 2"},
    };
    for (auto& c : cases) {
        std::string error = errorOf(ok + ", " + c.row2);
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Canvas/Content"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    }
}

// The map's rows and the --level-def flag share one reader: a row the map refuses, the flag
// refuses with the same words (and exit code 2), whatever their limits once were.
TEST_F(MenuBadContent, TheMapAndTheLevelFlagRefuseARowWithTheSameMessage) {
    const std::string ok =
        R"({"Level": 1, "MissionType": "SCORE", "TargetScore": 500, "TimePlay": 60, "at": [100, 100]})";
    const char* rows[] = {
        R"({"Level": 2, "MissionType": "SCORE", "TargetScore": 9, "TimePlay": 5})",
        R"({"Level": 2, "MissionType": "SCORE", "TargetScore": 0, "TimePlay": 60})",
        R"({"Level": 2, "MissionType": "COLLECTION", "Collection": [{"KeoCollection": "KIWI", "Count": 3}], "TimePlay": 60})",
        R"({"Level": 2, "MissionType": "COLLECTION", "Collection": [{"KeoCollection": "TAO", "Count": 0}], "TimePlay": 60})",
        R"({"Level": 2, "MissionType": "SCORE", "TargetScore": 9, "TimePlay": 60, "Stars": [5, 2]})",
    };
    for (std::string row : rows) {
        std::string placed = row.substr(0, row.size() - 1) + R"(, "at": [1, 2]})";
        std::string mapError = errorOf(ok + ", " + placed);
        size_t from = mapError.find("field \""), to = mapError.find(" (levels row 2)");
        ASSERT_NE(from, std::string::npos) << mapError;
        ASSERT_NE(to, std::string::npos) << mapError;
        HeadlessRun flag("level-def");
        EXPECT_EQ(flag.run("--scene MainGame --level-def '" + row + "'"), 2) << row;
        const std::string said = "--level-def, " + mapError.substr(from, to - from) + "\n";
        ASSERT_GE(flag.errors.size(), said.size()) << flag.errors;
        EXPECT_EQ(flag.errors.substr(flag.errors.size() - said.size()), said) << row;
        EXPECT_EQ(flag.errors.find("--level-def"), flag.errors.size() - said.size()) << row;
    }
}

TEST_F(MenuBadContent, AnUnknownClickActionIsAnError) {
    const std::string ok =
        R"({"Level": 1, "MissionType": "SCORE", "TargetScore": 500, "TimePlay": 60, "at": [100, 100]})";
    EXPECT_EQ(errorOf(ok, R"({"type": "OnClick", "call": "hide", "target": "Canvas/Shop"})"), "");
    std::string error =
        errorOf(ok, R"({"type": "OnClick", "call": "MainMenu.Fly", "target": "Canvas/Shop"})");
    EXPECT_NE(error.find("MainMenu.Fly"), std::string::npos) << error;
    EXPECT_NE(error.find("Canvas/Button"), std::string::npos) << error;
}
