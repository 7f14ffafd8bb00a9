#pragma once
#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace engine::replay {

// The player's kept best runs as the result panel may offer them. The app fills it in for the
// engine of a game that keeps them (one with a data folder); left empty, nothing is offered.
struct BestRunDesk {
    struct Offer {
        bool watchable = false;
        std::string problem;  // one line for the player when a kept run cannot be shown
    };
    std::function<Offer(int level)> offer;
    // Plays the level's kept run back once it has been checked, over the next frames, while
    // `owner` lives; `refused` hears why it cannot be, in one line for the player.
    using Refused = std::function<void(const std::string& why)>;
    std::function<void(int level, Object& owner, Refused refused)> watch;
    // The engine of the playback on screen, else null: what a page's probe shows.
    std::function<Engine*()> playing;
};

inline BestRunDesk& bestRunDesk(Engine& e) {
    return e.context<BestRunDesk>();
}

}  // namespace engine::replay
