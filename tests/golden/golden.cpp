// The golden hash: one seeded level, played by a simulated player and by taps on fixed cells on
// the null backend, hashes what the game holds to one pinned value in every build (g++ and
// libstdc++, ASan, clang and libc++, WebAssembly under Node): once, again in a fresh engine of
// the same process, and on several threads at once where the build has threads. A change to
// the game's rules or content moves it on purpose: check the new play, then pin the value.
// With REPLAY.fcr it also records the game's first level played by a simulated player, with the
// game's own recorder, for another build to check (scripts/ci-golden-wasm.sh: recorded in
// WebAssembly, checked natively as the leaderboard server checks a submitted run).
// Usage: fc_golden [STATE.json [REPLAY.fcr]]  (the state hashed, to compare two builds' states)
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AttemptRecorder.h"
#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"
#include "app/SimulatedPlay.h"
#include "platform/replay/Replay.h"
#include "platform/store/AtomicFile.h"
#if FC_THREADS
#include <thread>
#endif

namespace {

constexpr uint64_t kPinned = 0x68cd887ea108f3c2;

std::string play() {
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
    return level.state();
}

// The states of every play: two in turn, then kThreads at once where there are threads.
std::vector<std::string> playAll() {
    std::vector<std::string> states = {play(), play()};
#if FC_THREADS
    constexpr int kThreads = 4;
    std::vector<std::string> parallel(kThreads);
    std::vector<std::exception_ptr> failed(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            try {
                parallel[i] = play();
            } catch (...) {
                failed[i] = std::current_exception();
            }
        });
    for (auto& t : threads) t.join();
    for (auto& f : failed)
        if (f) std::rethrow_exception(f);
    states.insert(states.end(), parallel.begin(), parallel.end());
#endif
    return states;
}

// The game's first level as a device records an attempt at it; empty if the attempt never ended.
std::optional<engine::replay::Replay> record() {
    scenario::Setup setup;
    setup.level = simulator::levelRows(setup.contentDir).at(0);
    setup.seed = 42;
    setup.clock = scenario::at(15);
    LevelScenario level(setup);
    std::optional<engine::replay::Replay> recorded;
    AttemptRecorder recorder(level.engine(), 60,
                             [&recorded](const engine::replay::Replay& r) { recorded = r; });
    level.open();
    autoplay::play(*player_models::find("expert"), 42);
    for (int s = 0; s < 120 && !recorded; ++s) level.step(60);
    return recorded;
}

// Writes the recorded run to `path` and prints its score, for the other build's check to compare.
bool writeRecording(const char* path) {
    const auto recorded = record();
    std::string error = recorded ? "" : "the level's attempt did not end in 120 s";
    if (recorded && !engine::writeFileAtomically(path, engine::replay::encode(*recorded), error))
        error = path + (": " + error);
    if (!error.empty()) {
        std::fprintf(stderr, "golden: %s\n", error.c_str());
        return false;
    }
    std::printf("recorded %s: completed %d, score %d\n", path, recorded->result.completed,
                recorded->result.score);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> states;
    try {
        states = playAll();
        if (argc > 2 && !writeRecording(argv[2])) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 1;
    }
    if (argc > 1) std::ofstream(argv[1]) << states[0] << '\n';
    const uint64_t hash = scenario::fnv1a(states[0]);
    int differ = 0;
    for (const auto& s : states) differ += s != states[0];
    std::printf("golden hash 0x%016" PRIx64 ", pinned 0x%016" PRIx64 "; %zu plays, %d differ\n",
                hash, kPinned, states.size(), differ);
    return hash == kPinned && differ == 0 ? 0 : 1;
}
