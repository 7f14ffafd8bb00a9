#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/replay/BestRunDesk.h"
#include "platform/replay/Replay.h"
#include "state/LevelDef.h"

class ReplayPlayer;
namespace engine {
class Engine;
}
namespace replay_check {
class Check;
}

// Plays the player's kept best run of a level back in the game, at the pace it was played. It
// runs in an engine of its own (a fresh game with a store in memory), so nothing of it reaches
// the player's progress, gold, bests, replays or the leaderboard; the player's own game waits,
// unstepped, at its result panel and takes over again when the playback ends. Input goes to the
// waiting game and is dropped there: only back and leaving the app (pause) end a playback early.
class BestRunWatch {
  public:
    // Called with the engine on screen from now on: the playback's, then the game's again.
    using Show = std::function<void(engine::Engine&)>;
    // Fills in `game`'s best-run desk from the runs kept in `dataDir`.
    BestRunWatch(engine::Engine& game, std::string dataDir, Show show);
    ~BestRunWatch();
    BestRunWatch(const BestRunWatch&) = delete;
    BestRunWatch& operator=(const BestRunWatch&) = delete;

    // The engine on screen: the playback's while one runs, else the game's.
    engine::Engine& shown();
    bool watching() const { return player_ != nullptr; }
    // Real seconds of every playback so far, while the game waited.
    double secondsWatched() const { return watched_; }
    // After each of the game's steps: checks a slice of the run asked for, and once it has
    // been found to play back as it was recorded, starts its playback.
    void afterStep();
    // One frame of `dt` real seconds of a playback: the recorded frames due by now.
    void frame(double dt);

    // Seconds the playback's result stays on screen before the game's own comes back.
    static constexpr double kResultSeconds = 3;

  private:
    engine::replay::BestRunDesk::Offer offer(int level);
    void ask(int level, engine::Object& owner, engine::replay::BestRunDesk::Refused refused);
    void start();
    // The kept run of `level`, checked that this game plays it; else why not, in words.
    std::string load(int level, std::string& bytes, engine::replay::Replay& replay, LevelDef& def);
    bool leaveAsked();
    void end();

    engine::Engine& game_;
    std::string dataDir_;
    Show show_;
    // The run asked for, checked over the game's next frames while the one who asked lives.
    std::unique_ptr<replay_check::Check> check_;
    engine::Ref<engine::Object> owner_;
    engine::replay::BestRunDesk::Refused refused_;
    int level_ = 0;
    engine::replay::Replay replay_;  // the run asked for, and then played
    LevelDef def_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ReplayPlayer> player_;
    double owed_ = 0;      // real seconds not yet stepped
    double afterEnd_ = 0;  // seconds shown since the recorded frames ran out
    double watched_ = 0;
};
