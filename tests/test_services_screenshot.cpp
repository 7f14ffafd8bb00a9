/*
 * Follows a screenshot from the press that takes it to the panel that shows it and the two buttons
 * that appear a second later. The fixture's capture handler copies no pixels: it records what the
 * frame just drawn showed and returns a running count, which the tests then find as the texture
 * number. They step time around the one-second wait and check panel and buttons, also when the
 * waits of two presses overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Image.h"
#include "state/GameData.h"

namespace {

const std::string kCapture = "Canvas/PanelGameOver/Buttons/BtnShare";
const std::string kShotPanel = "Canvas/PanelScreenshot";
const std::string kShare = "Canvas/ScreenshotShare";
const std::string kCancel = "Canvas/ScreenshotCancel";

// The level scene with its result panel open; captures are recorded with what the frame they
// copy showed.
class ScreenShotTest : public LevelWorld {
  protected:
    // drawnThisFrame tells whether the draw hook had already run in the frame of the capture; the
    // last two fields are what that hook saw.
    struct Capture {
        long long frame;
        bool drawnThisFrame, buttonShown, panelShown;
    };

    ScreenShotTest() {
        // The earlier hook is kept and still called. Visibility is noted while drawing, so a later
        // change in the same frame cannot alter what the record says the picture showed.
        auto listenHook = engine.drawHook;
        engine.drawHook = [this, listenHook] {
            drawnFrame_ = engine.frameCount();
            drawnButton_ = visible(kCapture);
            drawnPanel_ = visible(kShotPanel);
            listenHook();
        };
        engine::ScreenCapture::setHandler(engine, [this] {
            captures.push_back({engine.frameCount(), drawnFrame_ == engine.frameCount(),
                                drawnButton_, drawnPanel_});
            return static_cast<int>(captures.size());
        });
        // The share button comes with the result.
        openLevel();
        untilBoard();
        endLevel(1.05);
    }
    // The handler holds this fixture's address, so it is replaced by an empty one before the
    // members go.
    ~ScreenShotTest() override { engine::ScreenCapture::setHandler(engine, {}); }

    // A path that is not found counts as not visible, because the draw hook is in place before the
    // level opens.
    bool visible(const std::string& path) const {
        engine::GameObject* o = engine.FindPath(path);
        return o && o->activeInHierarchy();
    }
    void press(const std::string& path) {
        click(path);
        frames(1);
    }
    // Share and cancel are expected to agree here; a state in which they differ has to be checked
    // one by one.
    void expectState(bool panel, bool buttons, const char* when) {
        EXPECT_EQ(shown(kShotPanel), panel) << when;
        EXPECT_EQ(shown(kShare), buttons) << when;
        EXPECT_EQ(shown(kCancel), buttons) << when;
    }
    // 0 means no picture, and cannot be mistaken for a capture because the handler's numbers start
    // at 1.
    int imageTexture() {
        auto* image = at(kShotPanel + "/Box/img").GetComponent<engine::Image>();
        return image && image->sprite ? image->sprite->texture : 0;
    }

    std::vector<Capture> captures;

  private:
    // Recorded as not drawn if a capture comes before the first draw, as no frame has this number.
    long long drawnFrame_ = -1;
    bool drawnButton_ = false, drawnPanel_ = false;
};

TEST_F(ScreenShotTest, APressCapturesTheDrawnFrameThenOpensThePanelAndTheButtonsASecondLater) {
    const int clicks = count("CLICK");
    press(kCapture);
    ASSERT_EQ(captures.size(), 1u);
    // Together these fix the order: draw, capture, then open the panel, so the picture shows the
    // result with its button and not the panel.
    EXPECT_TRUE(captures[0].drawnThisFrame);
    EXPECT_TRUE(captures[0].buttonShown);
    EXPECT_FALSE(captures[0].panelShown);
    EXPECT_EQ(count("CLICK"), clicks + 1);
    ASSERT_TRUE(GameData::ScreenShot());
    EXPECT_EQ(GameData::ScreenShot()->texture, 1);
    EXPECT_EQ(GameData::ScreenShot()->rect, (engine::Rect{0, 0, 480, 800}));
    EXPECT_EQ(imageTexture(), 1);
    expectState(true, false, "just after the capture");
    const double captured = engine.time();
    until(engine.unscaledTime() + 0.95);
    expectState(true, false, "before one second");
    until(captured + 1.05);
    expectState(true, true, "after one second");
}

// Both click and keep the capture; cancel closes the panel, share leaves it up to say where the
// picture went (here the test's capture has nowhere to go) and its own button goes.
TEST_F(ScreenShotTest, CancelClosesAndShareSaysWhereThePictureWent) {
    // The share round ends with a cancel, so the second round also starts with everything closed.
    for (const std::string& button : {kShare, kCancel}) {
        press(kCapture);
        until(engine.unscaledTime() + 1.1);
        // Compared again after the button press: neither button may replace or drop the capture.
        const engine::SpriteRef kept = GameData::ScreenShot();
        const int clicks = count("CLICK");
        const size_t taken = captures.size();
        press(button);
        EXPECT_EQ(count("CLICK"), clicks + 1) << button;
        if (button == kCancel) {
            expectState(false, false, button.c_str());
        } else {
            EXPECT_TRUE(shown(kShotPanel));
            EXPECT_FALSE(shown(kShare));
            EXPECT_TRUE(shown(kCancel));
            EXPECT_EQ(textAt(kShotPanel + "/Box/Said"), "There is no picture to share here");
            press(kCancel);
            expectState(false, false, "cancel after share");
        }
        EXPECT_EQ(GameData::ScreenShot(), kept) << button;
        EXPECT_EQ(captures.size(), taken) << button;
    }
    press(kCapture);
    EXPECT_FALSE(shown(kShotPanel + "/Box/Said")) << "a new capture says nothing yet";
}

TEST_F(ScreenShotTest, ASecondPressWhileOpenCapturesThePanelAndItsWaitBringsTheButtonsBackAlone) {
    press(kCapture);
    until(engine.unscaledTime() + 1.1);
    expectState(true, true, "open");
    press(kCapture);
    const double second = engine.time();
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_TRUE(captures[1].panelShown);
    EXPECT_EQ(GameData::ScreenShot()->texture, 2);
    EXPECT_EQ(imageTexture(), 2);
    until(engine.unscaledTime() + 0.5);
    // Cancelling half a second into the second wait does not stop that wait. When it ends, the
    // buttons come back while the panel stays closed.
    press(kCancel);
    expectState(false, false, "cancelled");
    until(second + 0.95);
    expectState(false, false, "before the second wait ends");
    until(second + 1.05);
    expectState(false, true, "after the second wait");
}

TEST_F(ScreenShotTest, APressBeforeTheButtonsShowStartsAnotherWait) {
    press(kCapture);
    const double first = engine.time();
    until(engine.unscaledTime() + 0.5);
    press(kCapture);
    const double second = engine.time();
    EXPECT_EQ(captures.size(), 2u);
    // The presses are about half a second apart, so the waits end at about 1.0 and 1.5 seconds
    // after the first. The first shows the buttons, the cancel hides them, and the second shows
    // them again without the panel.
    until(first + 1.05);
    expectState(true, true, "the first wait ends");
    press(kCancel);
    until(second + 1.05);
    expectState(false, true, "the second wait ends");
}

}  // namespace
