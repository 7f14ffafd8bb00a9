#pragma once
#include <string>

#include "platform/core/Behaviour.h"

// Signs the player in to the leaderboard service and, when already signed in, reports the best
// completed level as the score. A scene control is bound to UpLeaderBoad.
class MyBoard : public engine::Behaviour {
  public:
    MyBoard();

    void UpLeaderBoad();

  private:
    std::string leaderboard;
};
