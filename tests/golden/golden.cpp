// The golden hash: one seeded level, played by a simulated player and by taps on fixed cells on
// the null backend, hashes what the game holds to one pinned value in every build (g++ and
// libstdc++, ASan, clang and libc++, WebAssembly under Node): once, again in a fresh engine of
// the same process, and on several threads at once where the build has threads. A change to
// the game's rules or content moves it on purpose: check the new play, then pin the value.
// The game's recorder records the first play, so a run recorded in one build can be checked
// by another (scripts/ci-golden-wasm.sh: recorded in WebAssembly, verified natively).
// Usage: fc_golden [STATE.json [REPLAY.fcr]]  (the state hashed, to compare two builds' states;
// the first play's replay, its level and score printed)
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
#include "platform/replay/Replay.h"
#include "platform/store/AtomicFile.h"
#if FC_THREADS
#include <thread>
#endif

namespace {

constexpr uint64_t kPinned = 0x68cd887ea108f3c2;

struct Play {
    std::string state;
    std::optional<engine::replay::Replay> replay;
};

Play play() {
    scenario::Setup setup;
    setup.level = scenario::collectLevel(
        5, {scenario::target(GameData::TAO, 7), scenario::target(GameData::OT, 7)}, 30);
    setup.seed = 42;
    setup.clock = scenario::at(15);
    LevelScenario level(setup);
    Play out;
    AttemptRecorder recorder(level.engine(), 60,
                             [&out](const engine::replay::Replay& r) { out.replay = r; });
    level.open();
    autoplay::play(*player_models::find("engaged"), 42);
    level.untilBoard();
    for (int i = 0; i < 40; ++i) {  // 40 s: the level's end and the result's writes
        level.tapCell(i % 9, i * 3 % 7);
        level.step(60);
    }
    recorder.finish();
    out.state = level.state();
    return out;
}

// The states of every play: two in turn, then kThreads at once where there are threads.
std::vector<Play> playAll() {
    std::vector<Play> plays = {play(), play()};
#if FC_THREADS
    constexpr int kThreads = 4;
    std::vector<Play> parallel(kThreads);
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
    plays.insert(plays.end(), parallel.begin(), parallel.end());
#endif
    return plays;
}

// The first play's replay to `path`; its score printed for the native check to compare.
bool writeReplay(const Play& first, const char* path) {
    if (!first.replay) {
        std::fprintf(stderr, "golden: the recorder kept no attempt\n");
        return false;
    }
    std::string error;
    if (!engine::writeFileAtomically(path, engine::replay::encode(*first.replay), error)) {
        std::fprintf(stderr, "golden: %s\n", error.c_str());
        return false;
    }
    std::printf("recorded %s: completed %d, score %d\n", path, first.replay->result.completed,
                first.replay->result.score);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Play> plays;
    try {
        plays = playAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 1;
    }
    const Play& first = plays[0];
    if (argc > 1) std::ofstream(argv[1]) << first.state << '\n';
    if (argc > 2 && !writeReplay(first, argv[2])) return 1;
    const uint64_t hash = scenario::fnv1a(first.state);
    int differ = 0;
    const auto recorded = [](const Play& p) {
        return p.replay ? engine::replay::encode(*p.replay) : std::string();
    };
    for (const auto& p : plays) differ += p.state != first.state || recorded(p) != recorded(first);
    std::printf("golden hash 0x%016" PRIx64 ", pinned 0x%016" PRIx64 "; %zu plays, %d differ\n",
                hash, kPinned, plays.size(), differ);
    return hash == kPinned && differ == 0 ? 0 : 1;
}
