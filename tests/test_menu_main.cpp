#include <unistd.h>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "MapWorld.h"
#include "menu/MainMenu.h"
#include "platform/components/AudioSource.h"
#include "platform/store/Store.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "sound/SoundController.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

namespace {
const char* kLoading = "Loading";
const char* kMap = "Canvas/WorldMap";
const char* kShop = "Canvas/Shop";
const char* kLv1 = "Canvas/City";
}  // namespace

class MenuMain : public MapWorld {
  protected:
    bool logged(const std::string& line) {
        auto& lines = engine.log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    float scrollValue() {
        return at("Canvas/WorldMap/Scrollbar").GetComponent<Scrollbar>()->value();
    }
    float viewPosition() {
        return at("Canvas/WorldMap/Scroll")
            .GetComponent<ScrollRect>()
            ->verticalNormalizedPosition();
    }
    AudioSource* source(SoundController::CLIP clip) {
        return SoundController::Intance()->sourceOf(clip);
    }
};

TEST_F(MenuMain, ColdStartShowsTheLoadingScreenForThreeSecondsThenTheMenu) {
    openMap();
    EXPECT_FALSE(GameData::FirstStart());
    EXPECT_EQ(GameData::Gold(), 5);
    EXPECT_EQ(engine.store().GetInt("Gold"), 5);
    EXPECT_EQ(engine.store().GetInt("THE_FIRST"), 1);
    until(2.98);
    EXPECT_TRUE(shown(kLoading));
    for (auto* hidden : {kMenu, kMap, kShop, kQuit, kLv1}) EXPECT_FALSE(shown(hidden)) << hidden;
    until(3.02);
    EXPECT_FALSE(shown(kLoading));
    EXPECT_TRUE(shown(kMenu));
    EXPECT_TRUE(shown(kLv1));
    EXPECT_FALSE(shown(kMap));
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "5");
}

TEST_F(MenuMain, BackFromALevelByCancelOrMenuShowsTheMainMenuAtOnce) {
    GameData::FirstStart() = false;
    engine.store().SetInt("THE_FIRST", 1);
    engine.store().SetInt("Gold", 9);
    openMap();
    EXPECT_TRUE(shown(kMenu));
    EXPECT_FALSE(shown(kLoading));
    EXPECT_FALSE(shown(kMap));
    EXPECT_EQ(GameData::Gold(), 9);  // reloaded from the store, no second gift
}

struct BestCase {
    int best;
    float position;
};
class MenuMainByNext : public MenuMain, public ::testing::WithParamInterface<BestCase> {};

TEST_P(MenuMainByNext, BackFromALevelByNextShowsTheWorldMapScrolledToTheBestLevel) {
    const BestCase& c = GetParam();
    GameData::FirstStart() = false;
    GameData::NextLevel() = true;
    if (c.best) engine.store().SetInt("BEST", c.best);
    openMap();
    EXPECT_FALSE(GameData::NextLevel());
    EXPECT_TRUE(shown(kMap));
    EXPECT_FALSE(shown(kMenu));
    EXPECT_FALSE(shown(kLoading));
    frames(3);
    EXPECT_FLOAT_EQ(scrollValue(), 1.0f) << "moves only after 0.1 s";
    until(engine.unscaledTime() + 0.1);
    EXPECT_FLOAT_EQ(scrollValue(), c.position) << "best " << c.best;
    EXPECT_NEAR(viewPosition(), c.position, 1e-4) << "best " << c.best;
}
INSTANTIATE_TEST_SUITE_P(Best, MenuMainByNext,
                         ::testing::Values(BestCase{0, 1.0f}, BestCase{10, 0.8f},
                                           BestCase{25, 0.5f}, BestCase{50, 0.0f},
                                           BestCase{57, 0.0f}));

TEST_F(MenuMain, PlayOpensTheWorldMapWithoutScrolling) {
    engine.store().SetInt("BEST", 10);
    openWorldMap();
    EXPECT_TRUE(shown(kMap));
    EXPECT_FALSE(shown(kMenu));
    EXPECT_FALSE(shown(kLv1));
    frames(30);
    EXPECT_FLOAT_EQ(scrollValue(), 1.0f);
}

// The hint at the top of the map is no button to nowhere: a tap on it brings the best level
// into view, wherever the map stands.
TEST_F(MenuMain, ATapOnTheMapsHintScrollsToTheBestLevel) {
    engine.store().SetInt("BEST", 25);
    openWorldMap();
    frames(30);
    ASSERT_FLOAT_EQ(scrollValue(), 1.0f);
    tap("Canvas/WorldMap/Hint");
    EXPECT_FLOAT_EQ(scrollValue(), 0.5f);
    EXPECT_NEAR(viewPosition(), 0.5f, 1e-4);
    at("Canvas/WorldMap/Scrollbar").GetComponent<Scrollbar>()->setValue(0.1f);
    tap("Canvas/WorldMap/Hint");
    EXPECT_FLOAT_EQ(scrollValue(), 0.5f);
}

TEST_F(MenuMain, BackKeyOnTheMapWithTheShopOpenClosesItAndShowsTheMenuInOneFrame) {
    openWorldMap();
    tap(card(1));
    ASSERT_TRUE(shown(kShop));
    back();
    EXPECT_FALSE(shown(kShop));
    EXPECT_TRUE(shown(kMenu));
    EXPECT_FALSE(shown(kMap));
    EXPECT_FALSE(shown(kQuit));
}

TEST_F(MenuMain, BackKeyTwiceOnTheMenuAsksThenQuits) {
    openMenu();
    back();
    EXPECT_TRUE(shown(kQuit));
    EXPECT_FALSE(engine.quitRequested());
    back();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuMain, QuitDialogNoClosesItAndYesQuits) {
    openMenu();
    back();
    tap("Canvas/Quit/Panel/No");
    EXPECT_FALSE(shown(kQuit));
    EXPECT_FALSE(engine.quitRequested());
    back();
    tap("Canvas/Quit/Panel/Yes");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuMain, QuittingSavesTheStoreAndEndsEveryActiveObject) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("fc-menu-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine.setStore(std::make_unique<Store>((dir / "store.db").string(), nullptr));
    openMenu();
    engine.store().SetInt("HIGH1", 70);  // written, not yet saved
    back();
    back();
    ASSERT_TRUE(engine.quitRequested());
    engine.runApplicationQuit();
    EXPECT_TRUE(GameData::FirstStart());
    engine.step(1.0 / 60);
    for (auto* o : engine.objects()) EXPECT_FALSE(o->activeInHierarchy()) << o->path();
    EXPECT_EQ(engine.FindPath("SoundController"), nullptr) << "kept across scenes, ended too";
    Store reopened((dir / "store.db").string(), nullptr);
    EXPECT_EQ(reopened.GetInt("HIGH1"), 70);
    EXPECT_EQ(reopened.GetInt("Gold"), 5);
    fs::remove_all(dir);
}

TEST_F(MenuMain, FreeGoldAddsOneAndSavesItAtOnce) {
    openMenu();
    tap("Canvas/Menu/FreeGold");
    EXPECT_TRUE(logged("gold for you"));
    EXPECT_EQ(GameData::Gold(), 6);
    EXPECT_EQ(engine.store().GetInt("Gold"), 6);
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "6");
}

TEST_F(MenuMain, FreeGoldStopsAtTheCeilingInsteadOfWrappingIntoDebt) {
    const int ceiling = GameData::kGoldCeiling;
    const int cases[][3] = {
        {5, 1, 6}, {ceiling - 1, 1, ceiling}, {ceiling, 1, ceiling}, {INT_MAX, 1, ceiling}};
    for (const auto& c : cases) EXPECT_EQ(GameData::GoldPlus(c[0], c[1]), c[2]) << c[0];
    openMenu();
    GameData::Gold() = INT_MAX;  // a store written before the ceiling
    tap("Canvas/Menu/FreeGold");
    EXPECT_EQ(GameData::Gold(), ceiling);
    EXPECT_EQ(engine.store().GetInt("Gold"), ceiling);
}

TEST_F(MenuMain, SoundToggleMutesEverySourceAndFollowsTheFlag) {
    openMenu();
    until(3.6);  // the menu tune is on
    ASSERT_TRUE(source(SoundController::MAINMENU_MORNING)->isPlaying());
    tap("Canvas/Menu/Sound");
    EXPECT_TRUE(logged("Falsesound"));
    EXPECT_TRUE(GameData::Mute());
    EXPECT_EQ(spriteAt("Canvas/Menu/Sound"), "ui/btn_sound_off");
    for (auto c : {SoundController::MAINMENU_MORNING, SoundController::CLICK, SoundController::WIN})
        EXPECT_TRUE(source(c)->mute());
    EXPECT_TRUE(source(SoundController::MAINMENU_MORNING)->isPlaying()) << "muted, not stopped";
    tap("Canvas/Menu/Sound");
    EXPECT_TRUE(logged("Truesound"));
    EXPECT_FALSE(GameData::Mute());
    EXPECT_FALSE(source(SoundController::MAINMENU_MORNING)->mute());
    EXPECT_EQ(spriteAt("Canvas/Menu/Sound"), "ui/btn_sound_on");
}

TEST_F(MenuMain, MutedSoundCarriesIntoTheLevelAndBack) {
    openMenu();
    tap("Canvas/Menu/Sound");
    PlayerPrefsControll::SaveLevel(0);  // any level will do for the level scene
    GameData::TimePlay() = 60;
    GameData::MissionType() = GameData::SCORE;
    GameData::KeoCollection() = std::make_shared<std::vector<GameData::Collection>>();
    engine.LoadSceneNow("MainGame");
    frames(120);
    EXPECT_TRUE(GameData::Mute());
    EXPECT_TRUE(source(SoundController::BACKGROUND_MORNING)->mute());
    engine.LoadSceneNow("Map");
    EXPECT_TRUE(shown(kMenu));
    frames(2);
    EXPECT_EQ(spriteAt("Canvas/Menu/Sound"), "ui/btn_sound_off");
    until(engine.unscaledTime() + 0.6);
    EXPECT_TRUE(source(SoundController::MAINMENU_MORNING)->mute());
}

TEST_F(MenuMain, TheSoundPictureFollowsTheFlagOnlyOnTheMainMenu) {
    openWorldMap();
    GameData::Mute() = true;
    frames(2);
    EXPECT_EQ(spriteAt("Canvas/Menu/Sound"), "ui/btn_sound_on");
    back();
    frames(1);
    EXPECT_EQ(spriteAt("Canvas/Menu/Sound"), "ui/btn_sound_off");
}

TEST_F(MenuMain, MenuTunePlaysHalfASecondAfterTheSceneByTheLocalHour) {
    struct Case {
        int hour;
        SoundController::CLIP tune;
    } cases[] = {{5, SoundController::MAINMENU_NIGHT},
                 {6, SoundController::MAINMENU_MORNING},
                 {18, SoundController::MAINMENU_MORNING},
                 {19, SoundController::MAINMENU_NIGHT},
                 {0, SoundController::MAINMENU_NIGHT}};
    for (auto& c : cases) {
        GameData::FirstStart() = false;
        if (SoundController::Intance()) SoundController::Intance()->StopAll();
        setClock(c.hour, 30);
        double start = engine.unscaledTime();
        openMap();
        until(start + 0.45);
        EXPECT_FALSE(source(c.tune)->isPlaying()) << c.hour;
        until(start + 0.55);
        EXPECT_TRUE(source(c.tune)->isPlaying()) << c.hour;
        EXPECT_TRUE(source(c.tune)->loop()) << c.hour;
        auto other = c.tune == SoundController::MAINMENU_NIGHT ? SoundController::MAINMENU_MORNING
                                                               : SoundController::MAINMENU_NIGHT;
        EXPECT_FALSE(source(other)->isPlaying()) << c.hour;
    }
}

TEST_F(MenuMain, GoldTextFollowsTheBalanceEveryFrame) {
    openMenu();
    GameData::Gold() = 42;  // a rewarded video pays out
    frames(1);
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "42");
}

TEST_F(MenuMain, TheVideoControlShowsALoadedRewardedVideoWorthOneGold) {
    openMenu();
    until(6.0);  // the ads controller has loaded its video by now
    tap("Canvas/Menu/Video");
    until(30.0);  // the video plays to its end and closes
    EXPECT_EQ(GameData::Gold(), 6);
    EXPECT_EQ(engine.store().GetInt("Gold"), 6);
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "6");
}
