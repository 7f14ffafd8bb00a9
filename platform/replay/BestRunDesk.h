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
    // Plays the level's kept run back once this step is over; empty, or why it cannot.
    std::function<std::string(int level)> watch;
};

inline BestRunDesk& bestRunDesk(Engine& e) {
    return e.context<BestRunDesk>();
}

}  // namespace engine::replay
