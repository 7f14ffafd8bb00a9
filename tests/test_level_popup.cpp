#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "level/MainGame.h"
#include "level/targ.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

namespace {

const char* const kPopup = "Canvas/p";
const char* const kHelp = "Canvas/help";

class LevelPopup : public LevelWorld {
  protected:
    engine::SpriteRef pictureAt(const std::string& path) {
        auto* i = at(path).GetComponent<engine::Image>();
        return i ? i->sprite : nullptr;
    }
};

TEST_F(LevelPopup, TheHelpShowsOncePerInstallation) {
    openLevel();
    frames(1);
    EXPECT_TRUE(shown(kHelp));
    EXPECT_EQ(engine.store().GetInt("FirstTime"), 1);
    click(kHelp);
    EXPECT_FALSE(shown(kHelp));
    for (int replay = 0; replay < 2; ++replay) {
        MainGame::isrestart() = replay == 1;
        openLevel();
        frames(1);
        EXPECT_TRUE(shown(kPopup));
        EXPECT_FALSE(shown(kHelp));
    }
}

TEST_F(LevelPopup, AnUndismissedHelpGoesWhenTheBoardAppears) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        engine.setStore(engine::Store::inMemory());
        MainGame::isrestart() = replay;
        openLevel();
        frames(1);
        EXPECT_TRUE(shown(kHelp));
        while (!board()) {
            ASSERT_TRUE(shown(kHelp)) << "up through the countdown, " << engine.unscaledTime();
            frames(1);
        }
        // Gone in the frame the board is made, before its tiles are built and its clock runs.
        EXPECT_FALSE(shown(kHelp));
        EXPECT_EQ(board()->rows(), 0);
    }
}

TEST_F(LevelPopup, BackDismissesTheHelpAndOnlyIt) {
    openLevel();
    frames(1);
    ASSERT_TRUE(shown(kHelp));
    back();
    EXPECT_FALSE(shown(kHelp));
    EXPECT_TRUE(shown(kPopup));
    EXPECT_FALSE(GameControll::isPause());
}

struct Mission {
    const char* name;
    bool score;
    std::vector<GameData::Collection> fruits;
    const char* target;
    std::vector<const char*> counts;  // shown fruit counters, Keo1 first
};

TEST_F(LevelPopup, ShowsWhatTheLevelAsksFor) {
    const std::vector<Mission> missions = {
        {"score", true, {}, "1500", {}},
        {"one fruit", false, {need(GameData::TAO, 20)}, nullptr, {"20"}},
        {"two fruits",
         false,
         {need(GameData::TAO, 10), need(GameData::OT, 8)},
         nullptr,
         {"10", "8"}},
    };
    for (const Mission& m : missions) {
        SCOPED_TRACE(m.name);
        if (m.score)
            scoreLevel(2, 1500);
        else
            collectLevel(2, m.fruits);
        openLevel();
        frames(2);
        EXPECT_TRUE(targ::isPause());
        EXPECT_EQ(shown("Canvas/p/Target"), m.score);
        if (m.target) {
            EXPECT_EQ(textAt("Canvas/p/Target"), m.target);
        }
        const char* fruits[] = {"Canvas/p/Row/Keo1", "Canvas/p/Row/Keo2"};
        const engine::SpriteRef pictures[] = {GameData::Keo1(), GameData::Keo2()};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(shown(fruits[i]), i < m.counts.size()) << fruits[i];
            if (i >= m.counts.size()) continue;
            EXPECT_EQ(textAt(std::string(fruits[i]) + "/Count"), m.counts[i]);
            EXPECT_EQ(pictureAt(fruits[i]), pictures[i]);
        }
    }
}

TEST_F(LevelPopup, HidesAfterFourSecondsBeforeTheBoard) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "from the map");
        MainGame::isrestart() = replay;
        openLevel();
        const double opened = engine.unscaledTime();
        until(opened + 4.0);
        EXPECT_TRUE(shown(kPopup));
        until(opened + 4.05);
        EXPECT_FALSE(shown(kPopup));
        EXPECT_FALSE(targ::isPause());
        EXPECT_EQ(board(), nullptr);
    }
}

}  // namespace
