#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Display.h"
#include "app/Options.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/headless/Script.h"

// Runs the game: set-up, the frame loop (headless on simulated time, or in a window), and the
// application-quit steps. Exit codes: 0 done, 1 bad content or a failed command, 2 bad usage.
class Runner {
  public:
    explicit Runner(Options options);
    ~Runner();
    int run();
    engine::Engine& engine() { return *engine_; }

  private:
    int setUp();
    int lockDataDir(const std::string& dataDir);
    int loopHeadless();
    int loopWindow();
    // Applies the script lines that are due; false ends the run with `exitCode_`.
    bool runDueCommands();
    bool execute(const engine::ScriptCommand& command);
    bool press(engine::Vec2 screen);
    bool fail(const engine::ScriptCommand& command, const std::string& what, int code);
    void finish();

    Options options_;
    std::unique_ptr<engine::DataDirLock> lock_;  // outlives the engine and so its store
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Display> display_;
    std::vector<engine::ScriptCommand> script_;
    size_t next_ = 0;
    bool releasePending_ = false;
    engine::Vec2 releaseAt_;
    int exitCode_ = 0;
    bool quit_ = false;
    double botEnd_ = -1;  // when a --bot run stops; < 0 while the level runs
};
