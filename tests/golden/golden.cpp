// The golden hash: one seeded level, played by a simulated player and by taps on fixed cells on
// the null backend, hashes what the game holds to one pinned value in every build (g++ and
// libstdc++, ASan, clang and libc++, WebAssembly under Node). A change to the game's rules or
// content moves it on purpose: check the new play, then pin the value printed here.
// Usage: fc_golden [STATE.json]  (writes the state hashed, to compare two builds' states)
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <fstream>

#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"

namespace {

constexpr uint64_t kPinned = 0x68cd887ea108f3c2;

uint64_t play(std::string& state) {
    scenario::Setup setup;
    setup.level = scenario::collectLevel(
        5, {scenario::target(GameData::TAO, 7), scenario::target(GameData::OT, 7)}, 30);
    setup.seed = 42;
    setup.clock = scenario::at(15);
    LevelScenario level(setup);
    level.open();
    autoplay::play(*player_models::find("engaged"), 42);
    level.untilBoard();
    for (int i = 0; i < 40; ++i) {  // 40 s: the level's end and the result's writes
        level.tapCell(i % 9, i * 3 % 7);
        level.step(60);
    }
    state = level.state();
    return level.hash();
}

}  // namespace

int main(int argc, char** argv) {
    std::string state;
    uint64_t hash = 0;
    try {
        hash = play(state);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 1;
    }
    if (argc > 1) std::ofstream(argv[1]) << state << '\n';
    std::printf("golden hash 0x%016" PRIx64 ", pinned 0x%016" PRIx64 "\n", hash, kPinned);
    return hash == kPinned ? 0 : 1;
}
