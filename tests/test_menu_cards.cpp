#include <array>
#include <sstream>
#include <vector>

#include "MapWorld.h"
#include "PaintedScreen.h"
#include "app/LevelScenario.h"
#include "menu/LevelControll.h"
#include "menu/MainMenu.h"
#include "platform/render/DrawList.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "state/GameData.h"

using namespace engine;

class MenuCards : public MapWorld {
  protected:
    bool open(int level) {
        return interactable(card(level)) && spriteAt(card(level) + "/Play") == "ui/play_on";
    }
    bool locked(int level) {
        return !interactable(card(level)) && spriteAt(card(level) + "/Play") == "ui/play_off";
    }
    std::string info(int level, const std::string& part) { return card(level) + "/Info/" + part; }
    LevelControll& definition(int level) { return *at(card(level)).GetComponent<LevelControll>(); }
};

TEST_F(MenuCards, EmptyStoreOpensOnlyLevelOneAndShowsNoHighScore) {
    openWorldMap();
    EXPECT_TRUE(open(1));
    for (int level = 2; level <= 60; ++level) EXPECT_TRUE(locked(level)) << level;
    for (int level = 1; level <= 60; ++level) EXPECT_EQ(textAt(card(level) + "/High"), "") << level;
}

TEST_F(MenuCards, CompletingLevelsOneToFourOpensLevelFive) {
    for (int level = 1; level <= 4; ++level)
        engine.store().SetInt("LEVEL" + std::to_string(level), level);
    openWorldMap();
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(open(level)) << level;
    for (int level = 6; level <= 60; ++level) EXPECT_TRUE(locked(level)) << level;
}

TEST_F(MenuCards, CardsShowTheirNumberAndTheirMissionTarget) {
    openWorldMap();
    frames(1);
    struct Case {
        int level;
        Mission shows;
    } cases[] = {
        {1, {"Target:\n1670", "", "", ""}},
        {2, {"", "Tao 22", "", ""}},
        {5, {"", "", "Tao 20", "Ot 20"}},
        {10, {"", "", "Dau 22", "Ngo 22"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(textAt(card(c.level) + "/Node/Number"), std::to_string(c.level));
        EXPECT_EQ(missionIn(card(c.level) + "/Info", {"Target", "Keo0", "Keo1", "Keo2"}), c.shows)
            << c.level;
    }
}

TEST_F(MenuCards, HighTextShowsTheStoredHighScoreOnlyWhenItIsNotZero) {
    engine.store().SetInt("HIGH1", 0);
    engine.store().SetInt("HIGH3", 1520);
    openWorldMap();
    frames(1);
    EXPECT_EQ(textAt(card(1) + "/High"), "");
    EXPECT_EQ(textAt(card(3) + "/High"), "1520");
    EXPECT_EQ(textAt(card(4) + "/High"), "");
}

TEST_F(MenuCards, TestModeKeepsEveryCardAsTheSceneMadeIt) {
    openMenu();
    GameData::TestGame() = true;  // as MainMenu.TestModel would set it; the cards are made later
    tap("Canvas/Menu/Play");
    frames(1);
    for (int level : {1, 2, 30, 60}) {
        EXPECT_TRUE(interactable(card(level))) << level;
        EXPECT_EQ(spriteAt(card(level) + "/Play"), "ui/play_on") << level;
    }
    EXPECT_EQ(textAt(info(30, "Keo1/Count")), "29") << "targets are still drawn";
}

TEST_F(MenuCards, ClickCopiesTheDefinitionAndOpensTheShop) {
    engine.store().SetInt("LEVEL4", 4);
    openWorldMap();
    GameData::Keo1() = GameData::Keo2() = nullptr;
    tap(card(5));
    EXPECT_TRUE(shown("Canvas/Shop"));
    EXPECT_EQ(GameData::Level(), 5);
    EXPECT_EQ(GameData::TimePlay(), 60);
    EXPECT_EQ(GameData::MissionType(), GameData::COLLECTION);
    EXPECT_EQ(GameData::KeoCollection(), definition(5).Collection) << "the same list, shared";
    ASSERT_TRUE(GameData::Keo1() && GameData::Keo2());
    EXPECT_EQ(GameData::Keo1()->name, "Tao");
    EXPECT_EQ(GameData::Keo2()->name, "Ot");
}

TEST_F(MenuCards, OneTargetLeavesKeo2AndAScoreLevelLeavesBothPictures) {
    engine.store().SetInt("LEVEL1", 1);
    openWorldMap();
    GameData::Keo2() = nullptr;
    tap(card(2));
    ASSERT_TRUE(GameData::Keo1());
    EXPECT_EQ(GameData::Keo1()->name, "Tao");
    EXPECT_EQ(GameData::Keo2(), nullptr);
    back();
    tap("Canvas/Menu/Play");
    tap(card(1));
    EXPECT_EQ(GameData::MissionType(), GameData::SCORE);
    EXPECT_EQ(GameData::TargetScore(), 1670);
    EXPECT_EQ(GameData::Stars(), (std::array<int, 2>{2350, 2770}));
    ASSERT_TRUE(GameData::Keo1());
    EXPECT_EQ(GameData::Keo1()->name, "Tao") << "kept from the last collection level";
}

TEST_F(MenuCards, ALockedCardIgnoresClicks) {
    openWorldMap();
    GameData::Level() = 0;
    tap(card(2));
    EXPECT_FALSE(shown("Canvas/Shop"));
    EXPECT_EQ(GameData::Level(), 0);
}

TEST_F(MenuCards, CardsAreNamedByLevelBeforeTheMapShows) {
    openMap();
    until(1);  // the loading screen: the world map has not been shown yet
    for (int level : {1, 7, 60}) EXPECT_NE(engine.FindPath(card(level)), nullptr) << level;
}

// Each card shows the stars its level earned under its label; a level without any recorded
// (never completed, or completed before stars were counted) shows none.
TEST_F(MenuCards, CardsShowTheirEarnedStars) {
    for (int level = 1; level <= 3; ++level)
        engine.store().SetInt("LEVEL" + std::to_string(level), level);
    engine.store().SetInt("STAR1", 3);
    engine.store().SetInt("STAR2", 1);
    openWorldMap();
    frames(1);
    auto stars = [&](int level) {
        std::string out;
        for (int i = 1; i <= 3; ++i) {
            std::string star = card(level) + "/Stars/Star" + std::to_string(i);
            out += !shown(star) ? '-' : spriteAt(star) == "ui/star" ? '*' : 'o';
        }
        return out;
    };
    EXPECT_EQ(stars(1), "***");
    EXPECT_EQ(stars(2), "*oo");
    EXPECT_EQ(stars(3), "---") << "completed before stars";
    EXPECT_EQ(stars(4), "---") << "not completed";
}

// The world map's cards are built a few a frame behind the loading screen and the menu; the map
// they make is the one built at once, whenever the player shows it.
namespace {

constexpr const char* kContent = "Canvas/WorldMap/Scroll/Content";

int aheadCardsBuilt(const Engine& e) {
    const GameObject* content = e.FindPath(kContent);
    return content ? static_cast<int>(content->children().size()) - 1 : -1;  // less the picture
}

// Every object under the world map in drawing order with what it shows, then the screen's
// pixels as painted.
struct ShownMap {
    std::string objects;
    std::vector<unsigned char> pixels;
};

void describeShown(const GameObject& o, std::ostringstream& out) {
    out << o.path() << (o.activeSelf() ? " on" : " off");
    if (auto* t = o.GetComponent<Text>()) out << " text=" << t->text;
    if (auto* i = o.GetComponent<Image>(); i && i->sprite) out << " sprite=" << i->sprite->name;
    if (auto* b = o.GetComponent<Button>()) out << " button=" << b->interactable;
    if (auto* r = o.GetComponent<RectTransform>())
        out << " at=" << r->anchoredPosition.x << "," << r->anchoredPosition.y;
    out << '\n';
    for (const GameObject* c : o.children()) describeShown(*c, out);
}

// A fresh start of "Map" whose world map shows `framesBefore` frames after the load, built at
// once or ahead; what shows two frames later.
ShownMap showMapAfter(int framesBefore, bool atOnce, int* cardsBeforeShown = nullptr) {
    Engine e(FC_CONTENT_DIR);
    e.log().setEcho(false);
    e.clock().simulate(scenario::at(10, 0));
    installUiEvents(e);
    e.LoadSceneNow("Map");
    if (atOnce) e.finishWorkAhead();
    for (int i = 0; i < framesBefore; ++i) e.step(1.0 / 60);
    if (cardsBeforeShown) *cardsBeforeShown = aheadCardsBuilt(e);
    e.FindObjectOfType<MainMenu>()->GoMap();
    e.step(1.0 / 60);
    e.step(1.0 / 60);
    ShownMap shown;
    std::ostringstream out;
    describeShown(*e.FindPath("Canvas/WorldMap"), out);
    shown.objects = out.str();
    PaintedScreen screen(e);
    DrawList list;
    buildDrawList(e, list);
    screen.painter->paint(list);
    const auto* px = screen.pixels();
    shown.pixels.assign(px,
                        px + static_cast<std::size_t>(screen.surface->pitch) * e.screenHeight());
    return shown;
}

}  // namespace

class MenuCardsAhead : public MapWorld {};

// The first frame comes before any card; then a few a frame, all named by level and hidden
// with the map long before the loading screen makes way for the menu.
TEST_F(MenuCardsAhead, CardsAreBuiltAFewAFrameBehindTheLoadingScreen) {
    openMap();
    EXPECT_EQ(aheadCardsBuilt(engine), 0);
    int before = 0;
    while (aheadCardsBuilt(engine) < 60 && engine.unscaledTime() < 3) {
        frames(1);
        EXPECT_LE(aheadCardsBuilt(engine) - before, 4) << "at " << engine.unscaledTime() << " s";
        if (aheadCardsBuilt(engine) < 60) {
            EXPECT_EQ(engine.restMilliseconds(), 0) << "cards left to build keep the frames going";
        }
        before = aheadCardsBuilt(engine);
    }
    EXPECT_LT(engine.unscaledTime(), 1.0);
    for (int level : {1, 7, 60}) {
        ASSERT_NE(engine.FindPath(card(level)), nullptr) << level;
        EXPECT_FALSE(shown(card(level)));
    }
    frames(1);
    EXPECT_EQ(aheadCardsBuilt(engine), 60) << "no card twice";
}

// Shown before the cards are all there (the rest are built as it shows), or after: the same
// objects, texts, pictures and button states, and the same pixels, as a map built at once.
TEST_F(MenuCardsAhead, TheMapBuiltAheadIsTheMapBuiltAtOnce) {
    struct Case {
        int framesBefore;
        bool partlyBuilt;
    };
    for (const Case& c : {Case{0, true}, Case{5, true}, Case{200, false}}) {
        SCOPED_TRACE("shown after " + std::to_string(c.framesBefore) + " frames");
        int cardsBefore = -1;
        const ShownMap ahead = showMapAfter(c.framesBefore, false, &cardsBefore);
        const ShownMap once = showMapAfter(c.framesBefore, true);
        EXPECT_EQ(cardsBefore < 60, c.partlyBuilt) << cardsBefore << " cards before it showed";
        EXPECT_EQ(ahead.objects, once.objects);
        EXPECT_TRUE(ahead.pixels == once.pixels) << "the painted screens differ";
        EXPECT_NE(ahead.objects.find("Level60 on"), std::string::npos);
    }
}
