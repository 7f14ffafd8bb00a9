#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AttemptRecorder.h"
#include "app/BestRunWatch.h"
#include "app/Options.h"
#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "platform/headless/Script.h"
#include "platform/store/DataDir.h"

// Runs the game: set-up, the frame loop (headless on simulated time, or in a window), and the
// application-quit steps. Exit codes: 0 done, 1 bad content or a failed command, 2 bad usage,
// below 0 done without a run (a gallery) or still running (kFramesGoOn).
class Runner {
  public:
    // run()'s code when the frames go on after it returns (in a browser): keep the runner.
    static constexpr int kFramesGoOn = -2;
    explicit Runner(Options options);
    ~Runner();
    int run();
    engine::Engine& engine() { return *engine_; }

  private:
    int setUp();
    int readScript();
    void makeEngine();
    // Locks the data folder and opens the store in it.
    int openStore();
    bool openScreen();
    // With a server address (--server), the social service is its client.
    void useLeaderboardServer();
    int drawGallery();
    int lockDataDir(const std::string& dataDir);
    int loopHeadless();
    int loopWindow();
    bool botHasBoard();
    // Steps the engine on screen: a playback of a best run while one runs, else the game.
    void stepShown(double dt);
    void workAheadInTime(std::chrono::steady_clock::time_point start);
    // Seconds the run has stepped: the game's, and the playbacks' during which it waited.
    double runSeconds() const;
    // A playback comes on screen (drawn and heard) or goes.
    void show(engine::Engine& shown);
    void drawOnScreen(engine::Engine& playback);
    // One frame of a window: input, a step, drawing; returns the rest it may take (Backend.h).
    int frame();
    // Applies the script lines that are due; false ends the run with `exitCode_`.
    bool runDueCommands();
    // The rest until the script's next command or the time limit (Backend.h's units).
    int scriptRestMilliseconds() const;
    // True once the run is to end: a quit, the script's "quit", or a termination signal.
    bool quitting();
    bool execute(const engine::ScriptCommand& command);
    bool tap(const engine::ScriptCommand& command);
    bool record(const engine::ScriptCommand& command);
    bool press(engine::Vec2 screen);
    bool fail(const engine::ScriptCommand& command, const std::string& what, int code);
    void finish();
    // Where each level attempt's replay goes: --replay-out, and the device's best runs.
    void keepAttempt(const engine::replay::Replay& replay);
    // Real time into whole milliseconds, the remainder carried: a replay gives its frames the
    // same times exactly.
    double wholeMilliseconds(double seconds);

    Options options_;
    std::unique_ptr<engine::DataDirLock> lock_;  // outlives the engine and so its store
    std::string notice_;                         // a line for the player about saving
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<AttemptRecorder> recorder_;
    std::unique_ptr<BestRunWatch> watch_;  // before the display and the engine: it uses both
    std::string dataDir_;
    double owedSeconds_ = 0;
    std::vector<engine::ScriptCommand> script_;
    size_t next_ = 0;
    bool releasePending_ = false;
    engine::Vec2 releaseAt_;
    int exitCode_ = 0;
    bool quit_ = false;
    double botEnd_ = -1;  // when a --bot run stops; < 0 while the level runs
    std::chrono::steady_clock::time_point last_;
    long long drawn_ = 0;
    int stillFrames_ = 0;
    double restSeconds_ = 0;  // what the last frame asked to rest
};
