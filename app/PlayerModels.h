#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameControll;

// Simulated players: how often they tap and how they pick a group. They see what a player
// sees (tiles at rest) and their choices come from their own seeded generator, so a run is
// the same every time for the same seed.
namespace player_models {

enum class Pick {
    WeightedBySize,  // a random legal group, bigger ones a little more likely
    BestOfThree,     // the best for the mission of three random legal groups
    Best,            // the best for the mission of all groups
};

struct Model {
    std::string name;
    double interval = 1;  // mean seconds between taps
    double spread = 0;    // each gap drawn evenly within interval ± spread
    double miss = 0;      // chance that a tap lands on a tile in no group
    Pick pick = Pick::Best;
    double skill = -1;  // >= 0: a human player of this percentile (app/HumanModel.h)
};

const std::vector<Model>& all();
// The model of that name (one of all(), or "human:S" for a human player of skill S in [0, 1]);
// none for an unknown name.
std::optional<Model> find(const std::string& name);
Model human(double skill);
// "casual, engaged, expert".
std::string names();

// Small, fast and the same under every standard library (the standard distributions are not).
class Dice {
  public:
    explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next();
    int below(int n);  // 0..n-1; 0 when n < 1
    double unit();     // [0, 1)

  private:
    uint64_t state_;
};

struct Cell {
    int row = 0, column = 0, size = 0;
};

// Where the model taps on this board now; none when no tile is at rest.
std::optional<Cell> choose(const Model& model, const GameControll& board, Dice& dice);
// The gap before the next tap on this board.
double nextGap(const Model& model, const GameControll& board, Dice& dice);

}  // namespace player_models
