#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "state/LevelDef.h"

class GameControll;

// A level ready to play with no screen, shared by the tests, the benchmarks and the simulator:
// a level row, a seed and a clock make a fresh engine on the null backend, and so a fresh game;
// it steps at a fixed frame rate, takes taps as a finger makes them, and hashes what the game
// holds. Several may play at once, one a thread or side by side on one.
namespace scenario {

// 2026-12-23 00:00:00 as seconds since 1970: the day every scenario plays on.
constexpr long long kDay = 1797984000;
constexpr long long at(int hour, int minute = 0) {
    return kDay + hour * 3600LL + minute * 60LL;
}
constexpr double kFrame = 1.0 / 60;

struct Setup {
    LevelDef level;  // as a level button hands it over
    uint32_t seed = 1;
    long long clock = at(10);  // the device's local time at the start
    std::string contentDir = FC_CONTENT_DIR;
};

// A level of each mission as a row defines it (no star thresholds), and one collection target.
LevelDef scoreLevel(int level, int targetScore, int seconds = 60);
LevelDef collectLevel(int level, std::vector<GameData::Collection> targets, int seconds = 60);
GameData::Collection target(GameData::KEOCOLLECTION kind, int count);

// Sets up `engine` for `setup` (components, log, seed, clock; taps reach the buttons, as on a
// device) and copies the level into GameData.
void prepare(engine::Engine& engine, const Setup& setup);

// FNV-1a over text: a hash that is the same in every build.
uint64_t fnv1a(const std::string& text);

}  // namespace scenario

class LevelScenario {
  public:
    // A fresh engine prepared for `setup`, drawing on the null screen; the level's scene opens
    // with open().
    explicit LevelScenario(const scenario::Setup& setup);
    ~LevelScenario();
    LevelScenario(const LevelScenario&) = delete;
    LevelScenario& operator=(const LevelScenario&) = delete;

    engine::Engine& engine() { return *engine_; }
    void open();  // loads "MainGame" now, as the shop's play button does
    // Steps `frames` frames; a press made by a tap is released in the first.
    void step(int frames = 1);
    // Steps until the board controller exists, or at most `seconds`; the board or null.
    GameControll* untilBoard(double seconds = 20);
    GameControll* board() const;
    // A press on the centre of the tile in cell [row, column] in the next step; false with no
    // tile there.
    bool tapCell(int row, int column);
    // GameData, the board and the store as compact JSON, and its hash.
    std::string state() const;
    uint64_t hash() const { return scenario::fnv1a(state()); }

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Display> display_;
    bool releasePending_ = false;
    engine::Vec2 releaseAt_;
};
