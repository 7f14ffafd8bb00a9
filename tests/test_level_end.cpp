#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "level/PanelGameOver.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"

namespace {

// A quick player: one removal every 0.3 s, for the whole level.
class LevelEnd : public LevelWorld {
  protected:
    struct Sample {
        double time;
        int earned, shown;
    };

    // Plays until the board's end, with a last removal in the frame the clock reaches 0 (the
    // board still takes it); samples earned and shown points every frame.
    void playToTheEnd(double interval) {
        double next = engine.unscaledTime();
        while (!GameControll::isGameOver() && engine.unscaledTime() < 300) {
            bool due = engine.unscaledTime() >= next || board()->secondsLeft() == 0;
            bool tapped = due && board()->acceptsTaps() && tapLargestGroup();
            if (tapped)
                next += interval;
            else
                engine.step(1.0 / 60);
            samples.push_back({engine.unscaledTime(), earned(), GameData::Score()});
        }
        ASSERT_TRUE(GameControll::isGameOver());
    }
    static int earned() { return GameData::Score() + GameControll::pendingPoints(); }

    // The longest any earned point waited before the shown score held it.
    double longestLag() const {
        double worst = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            size_t j = i;  // the first sample whose earned points are not all shown yet
            while (j > 0 && samples[j - 1].earned > samples[i].shown) --j;
            if (samples[i].shown < samples[i].earned)
                worst = std::max(worst, samples[i].time - samples[j].time);
        }
        return worst;
    }

    PanelGameOver& panel() { return *at("Canvas/PanelGameOver").GetComponent<PanelGameOver>(); }

    std::vector<Sample> samples;
};

TEST_F(LevelEnd, AQuickPlayerSeesEveryPointWithinASecondInStepsOfTen) {
    scoreLevel(1, 0, 20);
    openLevel();
    untilBoard();
    playToTheEnd(0.3);
    ASSERT_GT(samples.back().earned, 1000);
    EXPECT_LE(longestLag(), 0.85);  // twelve steps of four frames
    for (const Sample& s : samples) ASSERT_EQ(s.shown % 10, 0) << s.time;
}

TEST_F(LevelEnd, TheResultJudgesEveryPointAndItsButtonsComeOnlyWithIt) {
    scoreLevel(1, 0, 20);
    openLevel();
    untilBoard();
    playToTheEnd(0.3);
    // The last removal leaves points pending at the end; the target needs every one of them.
    const int total = earned();
    ASSERT_GT(GameControll::pendingPoints(), 0);
    GameData::TargetScore() = total;

    // Taps all along the button row in the second before the result land nowhere.
    engine::Rect row = engine::rectTransformOf(at(kGameOverPanel + "Buttons")).rect();
    for (float x = row.x + 20; x < row.x + row.w; x += 60) {
        tapScreen(engine.viewport().toScreen({x, row.y + row.h / 2}));
        EXPECT_FALSE(shown(kGameOverPanel + "Buttons")) << x;
    }
    while (!panel().decided()) {
        engine.step(1.0 / 60);
        EXPECT_NE(textAt(kGameOverPanel + "ThongBao"), "Level 1  failed");
    }
    EXPECT_EQ(engine.sceneName(), "MainGame");
    EXPECT_EQ(GameControll::pendingPoints(), 0);
    EXPECT_EQ(GameData::Score(), total);
    EXPECT_EQ(textAt(kGameOverPanel + "ThongBao"), "Level 1  completed");
    EXPECT_TRUE(shown(kGameOverPanel + "Buttons/Cancel"));
    EXPECT_EQ(engine.store().GetInt("HIGH1"), total);

    // Home as soon as the panel stands still and its guard against late taps is over.
    while (fillAt(kGameOverPanel + "BG_GameOver") < 1.0f) frames(1);
    until(engine.unscaledTime() + 0.45);
    EXPECT_EQ(engine.store().GetInt("HIGH1"), total);
    tap(kGameOverPanel + "Buttons/Cancel");
    until(engine.unscaledTime() + 1);
    EXPECT_EQ(engine.sceneName(), "Map");
    EXPECT_EQ(engine.store().GetInt("HIGH1"), total);
    EXPECT_EQ(engine.store().GetInt("BEST"), 1);
    EXPECT_EQ(engine.store().GetInt("LEVEL1"), 1);
}

}  // namespace
