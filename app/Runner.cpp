#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/BestRuns.h"
#include "app/BoardAccess.h"
#include "app/BuiltContent.h"
#include "app/Dump.h"
#include "app/LevelDef.h"
#include "app/PlayerModels.h"
#include "app/Register.h"
#include "app/SceneQuery.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/ClipQueue.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneLoader.h"
#include "platform/net/Http.h"
#include "platform/social/ServerSocial.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDir.h"
#include "platform/store/Store.h"
#include "platform/ui/Notice.h"
#include "platform/ui/UiEvents.h"

namespace {

constexpr double kResultSeconds = 3;  // a bot's run lasts this long past the level's end

bool readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;  // a folder opens, reads nothing
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Runs `body`; bad content or a file system or memory failure ends the run in words and
// exit code 1 instead of aborting.
int guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const engine::ContentError& e) {
        engine::reportError(std::string("content error: ") + e.what());
    } catch (const std::exception& e) {
        engine::reportError(std::string("fruitcascade: ") + e.what());
    }
    return 1;
}

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}
Runner::~Runner() = default;

int Runner::run() {
    return guarded([this] {
        if (int code = setUp()) return code;
        return options_.headless ? loopHeadless() : loopWindow();
    });
}

int Runner::setUp() {
    engine::watchTermination();
    if (int code = readScript()) return code;
    makeEngine();
    // What needs no saved progress runs, or is refused, before the data folder is touched.
    if (options_.levelDef.empty() && options_.scene != "Map")
        options_.levelDef = R"({"Level":1,"MissionType":"SCORE","TargetScore":1000,"TimePlay":60})";
    std::string error;
    if (!options_.levelDef.empty() && !applyLevelDefText(options_.levelDef, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    if (!options_.gallery.empty()) return drawGallery();
    if (int code = openStore()) return code;
    validateGameContent(*engine_, builtContentFingerprint());
    if (!openScreen()) return 1;
    useLeaderboardServer();
    engine::Engine& e = *engine_;
    e.drawHook = [this] { display_->draw(*engine_); };
    if (!options_.headless) e.wakeHook = engine::wakeFrames;
    engine::installUiEvents(e);
    // A headless run's frames are 1 / fps long; a window's are whole milliseconds (frame()).
    const int fixedFps = options_.headless ? static_cast<int>(options_.fps) : 0;
    recorder_ = std::make_unique<AttemptRecorder>(
        e, fixedFps, [this](const engine::replay::Replay& r) { keepAttempt(r); });
    watch_ =
        std::make_unique<BestRunWatch>(e, dataDir_, [this](engine::Engine& shown) { show(shown); });
    if (!notice_.empty()) engine::showNotice(e, notice_);
    e.LoadSceneNow(options_.scene);
    if (!options_.bot.empty()) board_access::autoplay(options_.bot, options_.seed.value_or(1));
    return 0;
}

int Runner::readScript() {
    if (options_.script.empty()) return 0;
    std::string text, error;
    if (!readFile(options_.script, text)) {
        std::cerr << "cannot read script " << options_.script << '\n';
        return 2;
    }
    std::vector<std::string> players;
    for (const auto& m : player_models::all()) players.push_back(m.name);
    players.push_back("human:S");
    if (!engine::parseScript(text, options_.script, script_, error, players)) {
        std::cerr << error << '\n';
        return 2;
    }
    return 0;
}

void Runner::makeEngine() {
    std::string contentDir = options_.contentDir.empty() ? FC_CONTENT_DIR : options_.contentDir;
    engine_ = std::make_unique<engine::Engine>(contentDir);
    engine::Engine& e = *engine_;
    if (!options_.logFile.empty()) e.log().openFile(options_.logFile);
    e.log().write("content: " + contentDir);
    if (options_.seed)
        e.random().seed(*options_.seed);
    else if (!options_.headless)
        e.random().seed(std::random_device{}());
    long long epoch = 0;
    if (!options_.clock.empty() && parseClock(options_.clock, epoch))
        e.clock().simulate(epoch);
    else if (options_.headless)
        e.clock().simulate(0);
    else
        e.clock().useSystemClock();

    registerAllComponents();
    // A window has threads to spare: ads load in the background there, as a real SDK's do.
    // Clips too: synthesised behind the loading screen once its first frame is shown (before,
    // on a busy or single core, the synthesis took the CPU the first frame waits for). Headless
    // runs render a clip when it first plays, so they stay reproducible.
    if (!options_.headless) {
        engine::ads::HouseAds::setDefaultDelivery(e, engine::ads::Delivery::WorkerThread);
        engine::clip_queue::setRendering(engine::clip_queue::Rendering::Later);
    }
}

void Runner::useLeaderboardServer() {
    if (options_.server.empty()) return;
    std::string server = options_.server;
    while (!server.empty() && server.back() == '/') server.pop_back();
    engine::social::Social::SetFactory(*engine_, [server, dir = dataDir_](engine::Engine& e) {
        auto client = engine::net::makeHttpClient(
            [&e](std::function<void()> work) { e.post(std::move(work)); });
        auto& service = engine::social::ServerSocial::Install(e, server, dir, std::move(client));
        service.onSaved(engine::dataWritten);
        return service.asPlatform();
    });
}

int Runner::openStore() {
    engine::Engine& e = *engine_;
    dataDir_ = options_.dataDir.empty() ? engine::defaultDataDir() : options_.dataDir;
    if (int code = lockDataDir(dataDir_)) return code;
    if (lock_) {
        e.setStore(std::make_unique<engine::Store>(
            engine::storePath(dataDir_), [&e](const std::string& l) { e.log().write(l); },
            [&e] { return e.unscaledTime(); }));
    }
    if (!options_.headless) {
        e.store().onSaved(engine::storeSaved);
        e.canQuit = engine::canQuit();
    }
    if (notice_.empty()) notice_ = e.store().takeNotice();
    return 0;
}

bool Runner::openScreen() {
    std::string error;
    display_ =
        engine::openDisplay(*engine_, {!options_.headless, options_.width, options_.height}, error);
    if (!display_) engine::reportError(error);
    return display_ != nullptr;
}

int Runner::drawGallery() {
    std::string error;
    if (!openScreen()) return 1;
    if (!display_->gallery(options_.gallery, options_.galleryScale, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return -1;
}

// A second copy on the same folder would overwrite the first one's progress: it stops before
// the store opens. A folder that cannot be locked at all is never written: the game plays with
// a store in memory and says so.
int Runner::lockDataDir(const std::string& dataDir) {
    using Lock = engine::DataDirLock;
    Lock::Result result;
    std::string error;
    lock_ = Lock::take(dataDir, result, error);
    if (result == Lock::Result::Failed) {
        engine_->log().write("no lock on the data folder (" + error + "); progress is not saved");
        engine_->setStore(engine::Store::inMemory());
        notice_ = "The data folder cannot be locked: progress is not saved";
    }
    if (result != Lock::Result::HeldElsewhere) return 0;
    std::cerr << "fruitcascade: " << error << '\n';
    if (!options_.headless) engine::showStartError(error);
    return 1;
}

int Runner::loopHeadless() {
    engine::Engine& e = *engine_;
    const double dt = 1.0 / options_.fps;
    while (!quitting()) {
        if (options_.seconds && runSeconds() + 1e-9 >= *options_.seconds) break;
        if (!runDueCommands()) return exitCode_;
        if (quit_) break;
        if (!options_.bot.empty()) {
            if (!botHasBoard()) return exitCode_;
            // A bot's run ends once the level's result has shown.
            if (board_access::levelOver()) {
                if (botEnd_ < 0) botEnd_ = e.unscaledTime() + kResultSeconds;
                if (e.unscaledTime() >= botEnd_) break;
            }
        } else if (!options_.seconds && next_ >= script_.size()) {  // nothing left to drive the run
            if (!options_.script.empty())
                e.log().write("script: " + options_.script + " is used up without \"quit\" at " +
                              std::to_string(runSeconds()) + " s; the run ends");
            break;
        }
        stepShown(dt);
    }
    finish();
    return exitCode_;
}

void Runner::stepShown(double dt) {
    if (watch_ && watch_->watching()) return watch_->frame(dt);
    const auto start = std::chrono::steady_clock::now();
    engine_->step(dt);
    if (!options_.headless) workAheadInTime(start);
    if (watch_) watch_->afterStep();
}

// A window's short frame spends the rest of its budget on more work ahead (the map behind the
// loading screen and the menu), a slice at a time, starting none that the last one's length
// says would overrun it. A headless run does a slice a frame, the same in every run.
void Runner::workAheadInTime(std::chrono::steady_clock::time_point start) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kBudget = std::chrono::milliseconds(16);
    Clock::duration last{};
    for (auto now = Clock::now(); now - start + last <= kBudget && engine_->workAheadSlice();) {
        const auto after = Clock::now();
        last = after - now;
        now = after;
    }
}

double Runner::runSeconds() const {
    return engine_->unscaledTime() + (watch_ ? watch_->secondsWatched() : 0);
}

void Runner::show(engine::Engine& shown) {
    if (&shown != engine_.get()) shown.drawHook = [this, &shown] { drawOnScreen(shown); };
    display_->soundFrom(shown);
}

// A playback steps at the screen size it was recorded at, so its taps land where they did; it
// is drawn at the screen's own size (the game's), laid out for it as the game itself would be.
void Runner::drawOnScreen(engine::Engine& playback) {
    const int width = playback.screenWidth(), height = playback.screenHeight();
    playback.setScreenSize(engine_->screenWidth(), engine_->screenHeight());
    display_->draw(playback);
    playback.setScreenSize(width, height);
}

// A bot on a scene with nothing to play (the map, a check scene, or a level left for the map)
// would wait for a board for ever: it says so and the run ends, as bad usage when nothing ran.
bool Runner::botHasBoard() {
    if (board_access::boardToPlay()) return true;
    engine::Engine& e = *engine_;
    std::cerr << "fruitcascade: --bot " << options_.bot << ": the scene \"" << e.sceneName()
              << "\" has no board to play at " << e.unscaledTime() << " s; the run ends\n";
    exitCode_ = e.unscaledTime() > 0 ? exitCode_ : 2;
    finish();
    return false;
}

int Runner::loopWindow() {
    last_ = std::chrono::steady_clock::now();
    drawn_ = display_->framesDrawn();
    const bool framesGoOn = engine::runFrames(
        *engine_, *display_, options_.fps,
        [this] {
            int rest = engine::kRunOver;  // stays so when the frame throws
            if (int code = guarded([&] { return (rest = frame()), 0; })) exitCode_ = code;
            return rest;
        },
        [this] { finish(); });
    return framesGoOn ? kFramesGoOn : exitCode_;
}

int Runner::frame() {
    engine::Engine& e = *engine_;
    // A "quit" just run ends the run now: the rest after this frame could be endless.
    if (quitting() || !runDueCommands() || quit_) return engine::kRunOver;
    display_->pollEvents(e);
    auto now = std::chrono::steady_clock::now();
    // A long stall steps a quarter of a second; a rest the engine asked for is stepped whole,
    // so a timed routine is due when it wakes.
    double dt = wholeMilliseconds(
        std::min(0.25 + restSeconds_, std::chrono::duration<double>(now - last_).count()));
    last_ = now;
    stepShown(dt);
    if (display_->framesDrawn() > 0 &&
        engine::clip_queue::rendering() == engine::clip_queue::Rendering::Later)
        engine::clip_queue::setRendering(engine::clip_queue::inBackground());
    if (options_.seconds && runSeconds() >= *options_.seconds) return engine::kRunOver;
    stillFrames_ = display_->framesDrawn() == drawn_ ? stillFrames_ + 1 : 0;
    drawn_ = display_->framesDrawn();
    // A screen that has stayed still for a tenth of a second rests until the engine has work
    // due (a timed routine, a clock tick a level's timer watches, posted work), the script's
    // next command or the time limit is due, or input comes.
    const int rest =
        stillFrames_ > options_.fps / 10 && !releasePending_ && !(watch_ && watch_->watching())
            ? std::min(e.restMilliseconds(), scriptRestMilliseconds())
            : 0;
    restSeconds_ = rest == engine::Engine::kRestUntilInput ? engine::Engine::kNever : rest / 1000.0;
    return rest;
}

int Runner::scriptRestMilliseconds() const {
    const double now = runSeconds();
    double due = engine::Engine::kNever;
    if (next_ < script_.size()) due = script_[next_].at - now;
    if (options_.seconds) due = std::min(due, *options_.seconds - now);
    if (!(due < engine::Engine::kRestUntilInput / 1000.0)) return engine::Engine::kRestUntilInput;
    return static_cast<int>(std::ceil(std::max(0.0, due) * 1000));
}

// A terminated run ends as a quit does: the quit steps run and progress is saved.
bool Runner::quitting() {
    if (int sig = engine::terminationSignal(); sig && !quit_) {
        engine_->log().write("signal " + std::to_string(sig) + ": the run ends");
        quit_ = true;
    }
    return quit_ || engine_->quitRequested();
}

bool Runner::runDueCommands() {
    engine::Engine& e = *engine_;
    if (releasePending_) {
        e.input().release(releaseAt_);
        releasePending_ = false;
    }
    while (next_ < script_.size() && script_[next_].at <= runSeconds() + 1e-9) {
        if (!execute(script_[next_++])) return false;
        if (quit_) break;
    }
    return true;
}

bool Runner::press(engine::Vec2 screen) {
    engine_->input().press(screen);
    releasePending_ = true;  // released in the next frame, as a finger would
    releaseAt_ = screen;
    return true;
}

bool Runner::fail(const engine::ScriptCommand& c, const std::string& what, int code) {
    std::cerr << options_.script << ":" << c.line << ": " << what << '\n';
    exitCode_ = code;
    return false;
}

bool Runner::execute(const engine::ScriptCommand& c) {
    engine::Engine& e = *engine_;
    e.log().write("script: " + c.name + (c.args.empty() ? "" : " " + c.args[0]));
    if (c.name == "tap" || c.name == "tap-object" || c.name == "tap-cell") return tap(c);
    if (c.name == "key") {
        e.input().backKey();
        return true;
    }
    if (c.name == "autoplay") {
        if (player_models::find(c.args[0]))
            board_access::autoplay(c.args[0], options_.seed.value_or(1));
        else
            board_access::autoplay(c.args[0] == "off" ? 0 : std::stod(c.args[0]));
        return true;
    }
    if (c.name == "screenshot" || c.name == "dump") return record(c);
    quit_ = true;  // "quit"
    return true;
}

// "tap", "tap-object" and "tap-cell": a press at the screen point they name.
bool Runner::tap(const engine::ScriptCommand& c) {
    engine::Engine& e = *engine_;
    if (c.name == "tap") {
        engine::Vec2 canvas{std::stof(c.args[0]), std::stof(c.args[1])};
        return press(e.viewport().toScreen(canvas));
    }
    if (c.name == "tap-object") {
        engine::GameObject* o = e.FindPath(c.args[0]);
        if (!o) return fail(c, "no object at path \"" + c.args[0] + "\"", 2);
        return press(scene_query::screenPointOf(e, *o));
    }
    // Whole numbers in range, checked by the parser; "1e2" is a hundred.
    auto p = board_access::cellPosition(static_cast<int>(std::stod(c.args[0])),
                                        static_cast<int>(std::stod(c.args[1])));
    if (!p) return fail(c, "no tile in cell [" + c.args[0] + ", " + c.args[1] + "]", 1);
    return press(scene_query::worldToScreen(e, *p));
}

// "screenshot" and "dump": the frame or the state into a file.
bool Runner::record(const engine::ScriptCommand& c) {
    if (c.name == "screenshot") {
        std::string error;
        if (!display_->screenshot(c.args[0], error)) return fail(c, error, 1);
        return true;
    }
    // What is on screen: a playback while one runs.
    engine::Engine& shown = watch_ ? watch_->shown() : *engine_;
    engine::CurrentEngine current(shown);
    std::ofstream out(c.args[0]);
    out << dumpState(shown) << '\n';
    if (!out) return fail(c, "cannot write " + c.args[0], 1);
    return true;
}

double Runner::wholeMilliseconds(double seconds) {
    owedSeconds_ += seconds;
    const double whole = std::round(owedSeconds_ * 1000) / 1000;
    owedSeconds_ -= whole;
    return whole;
}

void Runner::keepAttempt(const engine::replay::Replay& replay) {
    std::string error;
    if (!options_.replayOut.empty() &&
        !engine::writeFileAtomically(options_.replayOut, engine::replay::encode(replay), error))
        std::cerr << "fruitcascade: " << error << '\n';
    const int level = nlohmann::json::parse(replay.levelDef).value("Level", 0);
    if (!lock_) return;  // an unlocked data folder is never written
    if (!best_runs::keepIfBest(dataDir_, level, replay, error))
        engine_->log().write("best run not kept: " + error);
    else if (replay.result.completed)
        engine::dataWritten();
}

void Runner::finish() {
    if (recorder_) recorder_->finish();
    watch_.reset();
    engine_->log().write("video: " + std::to_string(display_->framesDrawn()) + " frames drawn, " +
                         std::to_string(display_->textureBytes() / 1024) + " KiB of pictures");
    engine_->runApplicationQuit();
}
