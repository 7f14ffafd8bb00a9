/*
 * Sends the player's best result to the leaderboard named in the engine's social settings, after
 * asking for a sign-in.
 */
#include "services/MyBoard.h"

#include <cstdint>

#include "platform/Api.h"
#include "platform/social/Social.h"
#include "platform/social/SocialSettings.h"
#include "state/PlayerPrefsControll.h"

using engine::social::Social;

MyBoard::MyBoard()
    : leaderboard(
          engine::social::SocialSettings::ForEngine(engine::Engine::current()).leaderboard) {}

void MyBoard::UpLeaderBoad() {
    engine::social::SocialPlatform& social = Social::Active();
    social.localUser().Authenticate([](bool success) {
        engine::Debug::Log(success ? "You've successfully logged in"
                                   : "Login failed for some reason");
    });
    // The callback above only logs, so this check alone decides: if the sign-in has not completed
    // by now, this call reports no score.
    if (!social.localUser().authenticated()) return;
    const int64_t score = PlayerPrefsControll::GetBest();
    social.ReportScore(score, leaderboard, [](bool) {});
}
