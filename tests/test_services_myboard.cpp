/*
 * Tests what MyBoard::UpLeaderBoad does around a sign-in that takes time: a call made while signed
 * out only starts the sign-in, and one made while signed in sends the score. The fixture puts
 * MyBoard and HouseSocial into one engine. The tests step frames past the latency and then read
 * the service's counter, its recorded scores and the engine's log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineFixture.h"
#include "platform/social/HouseSocial.h"
#include "platform/social/SocialSettings.h"
#include "services/MyBoard.h"
#include "state/PlayerPrefsControll.h"

namespace {

using engine::social::HouseSocial;
using engine::social::SocialSettings;

const char* const kBoard = "xxxxxxxxxxxxxx";
const double kLatency = 0.5;

// A scene with MyBoard and our stand-in service, signing in after half a second.
class MyBoardTest : public EngineFixture {
  protected:
    MyBoardTest() {
        SocialSettings settings;
        settings.houseSocial.signInLatencySeconds = kLatency;
        // The service is in place before MyBoard is added, and the frame that follows gives the
        // component a step before the first call.
        service = &HouseSocial::Install(engine, settings);
        board = &engine.CreateObject("Leaderboard").AddComponent<MyBoard>();
        frames(1);
    }
    // Uses up the call that sends no score. The extra 0.1 seconds keeps the result from depending
    // on the exact frame in which the latency ends.
    void signIn() {
        board->UpLeaderBoad();
        until(engine.unscaledTime() + kLatency + 0.1);
        ASSERT_TRUE(service->authenticated());
    }
    // Counts lines equal to the whole text; a longer line that contains it does not count.
    int logged(const std::string& line) {
        auto& lines = engine.log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    HouseSocial* service = nullptr;  // both owned by the engine's objects
    MyBoard* board = nullptr;
};

TEST_F(MyBoardTest, TheFirstCallOnlySignsInAndTheNextSendsTheScore) {
    board->UpLeaderBoad();
    EXPECT_EQ(service->authenticationCount(), 1);
    until(engine.unscaledTime() + kLatency + 0.1);
    EXPECT_TRUE(service->authenticated());
    EXPECT_EQ(logged("You've successfully logged in"), 1);
    EXPECT_TRUE(service->scores().empty());

    board->UpLeaderBoad();
    // Each call authenticates again, even when signed in, but this time the score is recorded at
    // once, without waiting for the latency.
    EXPECT_EQ(service->authenticationCount(), 2);
    ASSERT_EQ(service->scores().size(), 1u);
    EXPECT_EQ(service->scores()[0].board, kBoard);
    EXPECT_EQ(service->scores()[0].value, 0);
    EXPECT_EQ(logged(std::string("leaderboard ") + kBoard + ": score 0"), 1);
}

TEST_F(MyBoardTest, TheSignInCompletesAtTheStartOfAFrameAfterTheLatency) {
    board->UpLeaderBoad();
    // Stops 0.05 seconds short of the latency, and the six frames after the checks carry the time
    // past it.
    until(engine.unscaledTime() + kLatency - 0.05);
    EXPECT_FALSE(service->authenticated());
    EXPECT_EQ(logged("You've successfully logged in"), 0);
    frames(6);
    EXPECT_EQ(logged("You've successfully logged in"), 1);
}

TEST_F(MyBoardTest, AFailedSignInIsOnlyLoggedAndSendsNothing) {
    service->tuning().signInSucceeds = false;
    // A failure leaves the service signed out, so the second call only tries to sign in again: two
    // failures logged, no score.
    for (int call = 0; call < 2; ++call) {
        board->UpLeaderBoad();
        until(engine.unscaledTime() + kLatency + 0.1);
    }
    EXPECT_EQ(logged("Login failed for some reason"), 2);
    EXPECT_FALSE(service->authenticated());
    EXPECT_TRUE(service->scores().empty());
}

TEST_F(MyBoardTest, TheScoreIsTheBestCompletedLevelNotThePoints) {
    struct Case {
        int best;  // 0: no level completed
        long long reported;
    } cases[] = {{0, 0}, {12, 12}};
    signIn();
    for (const Case& c : cases) {
        // With a best of 0 nothing is set, which covers a player without a completed level. The
        // 98765 points are saved in both cases to show that they are not what gets sent.
        if (c.best) PlayerPrefsControll::SetBest(c.best);
        PlayerPrefsControll::SaveHigh(c.best, 98765);
        board->UpLeaderBoad();
        ASSERT_FALSE(service->scores().empty());
        EXPECT_EQ(service->scores().back().value, c.reported) << "best " << c.best;
    }
}

TEST_F(MyBoardTest, TwoCallsWhileSignedInAuthenticateAndReportTwice) {
    PlayerPrefsControll::SetBest(3);
    signIn();
    board->UpLeaderBoad();
    board->UpLeaderBoad();
    frames(1);
    // One call in signIn and two here.
    EXPECT_EQ(service->authenticationCount(), 3);
    ASSERT_EQ(service->scores().size(), 2u);
    EXPECT_EQ(service->scores()[0].value, 3);
    EXPECT_EQ(service->scores()[1].value, 3);
    // The later authentications also finish only after the latency, so the third success line
    // needs this wait.
    until(engine.unscaledTime() + kLatency + 0.1);
    EXPECT_EQ(logged("You've successfully logged in"), 3);
}

TEST(SocialSettingsFile, TheShippedSettingsNameThePlaceholderLeaderboard) {
    SocialSettings s = SocialSettings::Load(SocialSettings::fileIn(FC_CONTENT_DIR));
    EXPECT_EQ(s.leaderboard, kBoard);
    EXPECT_TRUE(s.houseSocial.signInSucceeds);
}

}  // namespace
