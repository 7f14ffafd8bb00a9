/*
 * Keeps one replay file a level, replacing it only when a completed run scores higher than the one
 * already there.
 */
#include "app/BestRuns.h"

#include <filesystem>

#include "platform/store/AtomicFile.h"

namespace best_runs {

std::string pathFor(const std::string& dataDir, int level) {
    return dataDir + "/replays/level-" + std::to_string(level) + ".fcr";
}

bool keepIfBest(const std::string& dataDir, int level, const engine::replay::Replay& replay,
                std::string& error) {
    // An unfinished run is no error, just nothing to keep. The same goes for a tie: against a kept
    // 500, another 500 changes nothing and 501 replaces it.
    if (!replay.result.completed) return true;
    const std::string path = pathFor(dataDir, level);
    std::string bytes, ignored;
    engine::replay::Replay kept;
    // A kept file that no longer reads (another game version) gives way to a new best.
    if (engine::readSmallFile(path, engine::replay::kMaxBytes, bytes) &&
        engine::replay::parse(bytes, kept, ignored) && kept.result.score >= replay.result.score)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(dataDir + "/replays", ec);
    return engine::writeFileAtomically(path, engine::replay::encode(replay), error);
}

}  // namespace best_runs
