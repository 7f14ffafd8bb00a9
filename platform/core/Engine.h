#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/BackKey.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WorkAhead.h"
#include "platform/debug/Log.h"

namespace engine {

class Resources;
class Store;
class Prefab;

// Canvas reference size: the UI is laid out for 480x800 portrait. On another screen shape the
// reference is scaled to fit and centred, and the canvas grows to fill the screen around it
// (as a canvas scaler's "expand" does): canvas coordinates keep (0, 0)..(480, 800) for the
// reference, and the rest of the screen lies at negative or larger coordinates.
constexpr float kCanvasWidth = 480;
constexpr float kCanvasHeight = 800;

// How the canvas sits on the screen: screen = offset + canvas * scale. `visible` is the whole
// screen in canvas coordinates: what a canvas lays its children out in, and what is drawn.
struct Viewport {
    float x = 0, y = 0, scale = 1;
    Rect visible{0, 0, kCanvasWidth, kCanvasHeight};
    Vec2 toScreen(Vec2 canvas) const { return {x + canvas.x * scale, y + canvas.y * scale}; }
    Vec2 toCanvas(Vec2 screen) const { return {(screen.x - x) / scale, (screen.y - y) / scale}; }
};

// The engine: scenes of objects with behaviours, the frame loop, time, routines and services.
// One engine is current at a time on each thread; the static facades in Api.h reach it.
class Engine {
  public:
    explicit Engine(std::string contentDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest engine made on this thread and not yet gone, or the one a step or a
    // `CurrentEngine` has made current. Engines end in the reverse order of their making.
    static Engine& current();
    static Engine* currentOrNull();

    // One value of each type for this engine (the game's state, a service's record), made on
    // first use, destroyed with the engine after its objects, whose destroyed steps may read it.
    template <class T>
    T& context() {
        return context_.get<T>();
    }

    // ---- the frame ----
    // Runs one frame of `dt` seconds (before the time scale).
    void step(double dt);
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float timeScale = 1;
    long long frameCount() const { return frame_; }
    double unscaledTime() const { return unscaledTime_; }
    std::function<void()> drawHook;   // the backend draws here, between routines and end of frame
    std::function<void()> inputHook;  // UI event handling, after the starts, before the updates
    // Called in every step with its dt once the frame's input, clock reading and posted work are
    // in, before any behaviour runs: a recorder reads them here, a replay sets them.
    std::function<void(double dt)> frameTap;
    // Called before a scene is built, with its name (a recorder notes where a level begins).
    std::function<void(const std::string&)> sceneHook;
    // A replay starts where the recorded frame was: the same times and frame count, so sums of
    // frame times and routine deadlines round as they did.
    struct Times {
        double time = 0, unscaledTime = 0;
        long long frame = 0;
    };
    Times times() const { return {time_, unscaledTime_, frame_}; }
    void restoreTimes(const Times& t);
    // The player left since the last step (runApplicationPause ran): a recorder notes it.
    bool pausedSinceLastStep() const { return pausedSinceStep_; }
    // Unscaled seconds until the engine next needs a step while the screen stays still: the
    // next timed routine, delayed destruction, background load, wake-up asked for, or clock
    // tick (once the scene has read the clock's seconds, it watches every tick); 0 for posted work
    // or a pending start or scene. Routines waiting for a frame run at the next step, whenever it
    // comes. kNever when nothing is due.
    double secondsToNextStep() const;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // What a still screen may rest before its next step, in milliseconds: 0 for a step at the
    // frame rate, kRestUntilInput when nothing is due. A rest ends on a quarter of the clock's
    // second: work falling due close together is done in one step, so a behaviour that starts
    // a timed routine in every step does not wake the loop once for every step it ever made.
    int restMilliseconds() const;
    static constexpr int kRestUntilInput = std::numeric_limits<int>::max();
    // A behaviour that polls a time in its Update asks for a step by then (unscaled time);
    // the request lasts one step, so it asks again while it waits.
    void wakeAt(double unscaledTime);

    // ---- objects ----
    GameObject& CreateObject(const std::string& name);
    GameObject& Instantiate(const Prefab& prefab, Vec3 position);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void Destroy(GameObject& object, double delay = 0);
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Find(const std::string& name) const;      // active objects only
    GameObject* FindPath(const std::string& path) const;  // "[Scene/]Root/Child", inactive too
    std::vector<GameObject*> objects() const;             // live objects in creation order
    std::vector<GameObject*> roots() const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto* o : objects())
            if (o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t routineCount() const { return scheduler_.size(); }

    // ---- scenes ----
    // Builds a scene by name: the default reads content/scenes/NAME.json.
    using SceneFactory = std::function<void(Engine&, const std::string&)>;
    void setSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
    void LoadScene(const std::string& name);       // replaces the scene at the end of this frame
    void LoadSceneAsync(const std::string& name);  // the old scene runs until the new one is ready
    void ReloadScene() { LoadScene(sceneName_); }
    void LoadSceneNow(const std::string& name);  // outside a frame: start-up and tests
    const std::string& sceneName() const { return sceneName_; }
    bool backgroundLoadPending() const { return !asyncScene_.empty(); }
    static constexpr double kBackgroundLoadSeconds = 0.25;

    // ---- services ----
    Resources& resources() { return *resources_; }
    Store& store() { return *store_; }
    void setStore(std::unique_ptr<Store> store);
    Log& log() { return log_; }
    Mixer& mixer() { return mixer_; }
    // With an audio device the device's callback drives the mixer; otherwise each frame
    // moves it on by simulated time.
    bool audioDeviceAttached = false;
    RandomSource& random() { return random_; }
    LocalClock& clock() { return clock_; }
    InputState& input() { return input_; }
    BackKeyRoute& backKey() { return backKey_; }  // who gets the back key first
    const InputState& input() const { return input_; }
    // The screen's size in real pixels, from the backend (a window's drawable area, the
    // offscreen surface, the browser canvas); everything on screen follows it.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    const Viewport& viewport() const { return viewport_; }
    void Quit() { quitRequested_ = true; }
    bool canQuit = true;  // set by the host: false in a browser
    bool quitRequested() const { return quitRequested_; }
    // The application-quit steps: every behaviour's OnApplicationQuit, then pending saves.
    void runApplicationQuit();
    // The player left (a hidden page, a window that lost focus): every behaviour's
    // OnApplicationPause, then pending saves, since a phone may end a left app unasked.
    void runApplicationPause();
    // Work from other threads (ads events) runs on the main thread at the start of a frame.
    void post(std::function<void()> work);
    // Called from the posting thread after work is posted: the host's resting loop wakes. Set
    // once, before any other thread starts.
    std::function<void()> wakeHook;

    // Work done ahead of need, one slice after each frame's drawing while any is left
    // (platform/core/WorkAhead.h). A slice builds as a scene load does: the behaviours it makes
    // under hidden objects wake when those show, and `target` showing finishes the work first
    // (or, for work the frames after can do as well, leaves it going on).
    void workAhead(GameObject& target, std::function<bool()> slice, bool finishWhenShown = true);
    // One more slice of work ahead, outside the frame's own (a host with time to spare); false
    // when none was left.
    bool workAheadSlice();
    // Does all the work ahead now: a scene as if built at once.
    void finishWorkAhead() { ahead_.finishAll(); }

    // Builds content into a scratch engine without running any behaviour, to check it.
    void checkBuild(const std::function<void(Engine&)>& build);

    // Called by GameObject and Behaviour.
    void onAttached(Behaviour& behaviour);
    void onActivated(GameObject& object);
    void startRoutine(Behaviour& owner, Routine routine);

  private:
    void runStarts();
    void runUpdates();
    void runDestructions();
    void runPosted();
    bool startPending() const;
    double gameSecondsToUnscaled(double gameSeconds) const;
    void destroyNow(GameObject& object);
    void destroyRoots(bool keepPersistent);
    void awake(Behaviour& b);
    void awakePending();
    void applySceneLoad(const std::string& name);
    void unloadScene();
    void compact();

    Log log_;          // first: everything below may log while it is destroyed
    Context context_;  // before the objects: it outlives them
    std::string contentDir_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Store> store_;
    RandomSource random_;
    LocalClock clock_;
    InputState input_;
    BackKeyRoute backKey_;
    Scheduler scheduler_;
    Mixer mixer_;
    WorkAhead ahead_;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Ref<Behaviour>> behaviours_;
    struct Delayed {
        Ref<GameObject> object;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    int loadingDepth_ = 0;

    SceneFactory sceneFactory_;
    std::string sceneName_;
    std::string pendingScene_;
    std::string asyncScene_;
    double asyncReadyAt_ = 0;

    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;

    double wakeAt_ = kNever;
    double time_ = 0, unscaledTime_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    int screenW_ = 480, screenH_ = 800;
    Viewport viewport_;
    bool quitRequested_ = false;
    bool pausedSinceStep_ = false;
    Engine* previous_ = nullptr;
};

// Makes `engine` current on this thread for the guard's life: to reach one of several engines
// through the facades between its steps.
class CurrentEngine {
  public:
    explicit CurrentEngine(Engine& engine);
    ~CurrentEngine();
    CurrentEngine(const CurrentEngine&) = delete;
    CurrentEngine& operator=(const CurrentEngine&) = delete;

  private:
    Engine* previous_;
};

}  // namespace engine
