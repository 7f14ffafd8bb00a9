#pragma once
#include <optional>

#include "app/PlayerModels.h"

class GameControll;

// A human player of skill s in [0, 1], s being the player's percentile in the population
// (0.5: the median player). Think time, what the player notices, how well the choice serves the
// mission, error taps and patience all follow from s; the constants come from published human
// figures (named where they are set).
namespace human_model {

// What a player of skill `skill` does, derived once.
struct Traits {
    double motor = 0;           // seconds to move to and press a target
    double verify = 0;          // seconds to look at the board and check the pick
    double searchItem = 0;      // seconds per item looked at while searching
    double searchItems = 0;     // items looked at per tap
    double hickBit = 0;         // seconds per bit of choice among the noticed groups
    double spread = 0;          // lognormal sigma of the think time
    int noticed = 1;            // groups noticed per look, the most salient first
    double temperature = 1;     // softmax temperature over the noticed groups' values
    double focus = 0;           // extra weight of a group the mission still needs
    double errorTaps = 0;       // share of taps on a tile in no group
    bool waitsForRest = false;  // taps only once the whole board is still
};
Traits traits(double skill);

// Where a player of that skill taps now; none when nothing is at rest (or, for a player who
// waits, while any tile moves).
std::optional<player_models::Cell> choose(double skill, const GameControll& board,
                                          player_models::Dice& dice);
// The think time before the next tap, drawn right-skewed, growing with the work on screen.
double thinkTime(double skill, const GameControll& board, player_models::Dice& dice);

}  // namespace human_model
