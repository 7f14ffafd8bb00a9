#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/audio/ClipQueue.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/store/Store.h"

namespace engine {

namespace {
// Per thread: each thread runs its own engines (the simulator's workers).
thread_local Engine* t_current = nullptr;
}  // namespace

Engine::Engine(std::string contentDir)
    : contentDir_(std::move(contentDir)),
      resources_(std::make_unique<Resources>(contentDir_)),
      store_(Store::inMemory()) {
    previous_ = t_current;
    t_current = this;
    sceneFactory_ = [](Engine& e, const std::string& name) { loadSceneFile(e, name); };
}

Engine::~Engine() {
    {
        // Behaviours' destroyed steps may still reach the engine through the facades.
        CurrentEngine self(*this);
        destroyRoots(false);
        scheduler_.clear();
        objects_.clear();
    }
    if (t_current == this) t_current = previous_;
}

Engine& Engine::current() {
    assert(t_current && "no engine is running");
    return *t_current;
}
Engine* Engine::currentOrNull() {
    return t_current;
}

CurrentEngine::CurrentEngine(Engine& engine) : previous_(std::exchange(t_current, &engine)) {}
CurrentEngine::~CurrentEngine() {
    t_current = previous_;
}

void Engine::setStore(std::unique_ptr<Store> store) {
    store_ = std::move(store);
}

void Engine::setScreenSize(int width, int height) {
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
    float scale = std::min(screenW_ / kCanvasWidth, screenH_ / kCanvasHeight);
    float x = (screenW_ - kCanvasWidth * scale) / 2, y = (screenH_ - kCanvasHeight * scale) / 2;
    viewport_ = {x, y, scale, {-x / scale, -y / scale, screenW_ / scale, screenH_ / scale}};
}

// ---------------------------------------------------------------- frame

void Engine::step(double dt) {
    CurrentEngine self(*this);
    ++frame_;
    wakeAt_ = kNever;
    deltaTime_ = static_cast<float>(dt * timeScale);
    time_ += deltaTime_;
    unscaledTime_ += dt;
    clock_.advance(dt);
    if (!audioDeviceAttached) mixer_.advance(dt);
    clip_queue::step();
    runPosted();
    if (frameTap) frameTap(dt);
    pausedSinceStep_ = false;
    runStarts();
    if (inputHook) inputHook();
    backKey_.route(input_);
    runUpdates();
    scheduler_.resumeDue(frame_, time_);
    if (drawHook) drawHook();
    ahead_.runSlice();
    scheduler_.resumeEndOfFrame(frame_, time_);
    runDestructions();
    if (!asyncScene_.empty() && unscaledTime_ + 1e-9 >= asyncReadyAt_ && pendingScene_.empty()) {
        pendingScene_ = asyncScene_;
    }
    if (!pendingScene_.empty()) {
        std::string name = std::exchange(pendingScene_, {});
        asyncScene_.clear();
        applySceneLoad(name);
    }
    compact();
    input_.beginFrame();
}

void Engine::restoreTimes(const Times& t) {
    time_ = t.time;
    unscaledTime_ = t.unscaledTime;
    frame_ = t.frame;
}

void Engine::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    if (wakeHook) wakeHook();
}

void Engine::wakeAt(double unscaledTime) {
    wakeAt_ = std::min(wakeAt_, unscaledTime);
}

double Engine::secondsToNextStep() const {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (!posted_.empty()) return 0;
    }
    if (!pendingScene_.empty() || startPending() || clip_queue::framesPending() || ahead_.pending())
        return 0;
    double due = wakeAt_ - unscaledTime_;
    if (!asyncScene_.empty()) due = std::min(due, asyncReadyAt_ - unscaledTime_);
    if (clock_.secondRead()) due = std::min(due, clock_.secondsToNextSecond());
    due = std::min(due, gameSecondsToUnscaled(scheduler_.nextWakeTime() - time_));
    for (const auto& d : delayed_)
        if (d.object) due = std::min(due, gameSecondsToUnscaled(d.at - time_));
    return std::max(0.0, due);
}

int Engine::restMilliseconds() const {
    constexpr double kGrid = 0.25;
    const double seconds = secondsToNextStep();
    if (seconds <= 0) return 0;
    if (!(seconds < kRestUntilInput / 1000.0)) return kRestUntilInput;
    const double toTick = clock_.secondsToNextSecond();
    const double onGrid = toTick + std::ceil((seconds - toTick) / kGrid - 1e-9) * kGrid;
    return static_cast<int>(std::ceil(std::max(seconds, onGrid) * 1000));
}

// Paused game time (a zero time scale) never reaches a later game time.
double Engine::gameSecondsToUnscaled(double gameSeconds) const {
    if (gameSeconds <= 0) return 0;
    return timeScale > 0 ? gameSeconds / timeScale : kNever;
}

bool Engine::startPending() const {
    for (const auto& ref : behaviours_) {
        const Behaviour* b = ref.get();
        if (b && !b->started_ && b->awoken_ && b->enabled && b->gameObject().activeInHierarchy())
            return true;
    }
    return false;
}

void Engine::runPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& w : work) w();
}

void Engine::runStarts() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (!b || b->started_ || !b->awoken_ || !b->enabled) continue;
        if (!b->gameObject().activeInHierarchy()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Engine::runUpdates() {
    const size_t count = behaviours_.size();  // behaviours added now start next frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].get();
        if (!b || !b->started_ || !b->enabled) continue;
        if (!b->gameObject().activeInHierarchy()) continue;
        b->Update();
    }
}

void Engine::runDestructions() {
    std::vector<Ref<GameObject>> due;
    auto it = std::remove_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        if (!d.object) return true;
        if (time_ + 1e-6 < d.at) return false;
        due.push_back(d.object);
        return true;
    });
    delayed_.erase(it, delayed_.end());
    for (auto& o : due)
        if (o) destroyNow(*o);
}

void Engine::compact() {
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](const Ref<Behaviour>& b) { return !b; }),
                      behaviours_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::shared_ptr<GameObject>& o) { return o->isDestroyed(); }),
        objects_.end());
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(const std::string& name) {
    objects_.push_back(std::make_shared<GameObject>(name));
    return *objects_.back();
}

GameObject& Engine::Instantiate(const Prefab& prefab, Vec3 position) {
    ++loadingDepth_;
    GameObject& root = instantiatePrefab(*this, prefab);
    root.localPosition = position;
    --loadingDepth_;
    if (loadingDepth_ == 0) awakePending();
    return root;
}

void Engine::Destroy(GameObject& object, double delay) {
    delayed_.push_back({object.ref(), time_ + std::max(0.0, delay)});
}

void Engine::DestroyImmediate(GameObject& object) {
    destroyNow(object);
}

void Engine::destroyNow(GameObject& object) {
    if (object.isDestroyed()) return;
    for (auto* child : object.children()) destroyNow(*child);
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        if (c->isDestroyed()) continue;
        c->destroyed_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
    }
    if (GameObject* p = object.parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [](const Ref<GameObject>& r) { return !r; }),
                       siblings.end());
    }
}

// Twice: destroyed steps may make objects (a tile's burst), and those go as well.
void Engine::destroyRoots(bool keepPersistent) {
    for (int pass = 0; pass < 2; ++pass)
        for (auto* o : roots())
            if (!keepPersistent || !o->persistent()) destroyNow(*o);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    root->persistent_ = true;
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> live;
    live.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->isDestroyed()) live.push_back(o.get());
    return live;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->isDestroyed() && !o->parent()) r.push_back(o.get());
    return r;
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindPath(const std::string& path) const {
    std::string rest = path;
    if (rest.rfind(sceneName_ + "/", 0) == 0) rest = rest.substr(sceneName_.size() + 1);
    std::string rootName = rest.substr(0, rest.find('/'));
    std::string below = rest.size() > rootName.size() ? rest.substr(rootName.size() + 1) : "";
    for (auto* r : roots()) {
        if (r->name != rootName) continue;
        if (below.empty()) return r;
        if (auto* found = r->FindChild(below)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- behaviours

void Engine::onAttached(Behaviour& b) {
    behaviours_.push_back(b.ref<Behaviour>());
    if (loadingDepth_ > 0) {
        pendingAwake_.push_back(b.ref<Behaviour>());
    } else if (b.gameObject().activeInHierarchy()) {
        awake(b);
    }
}

// Creation steps held back while a scene or template was built, in the order they were added.
void Engine::awakePending() {
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& b : pending)
        if (b && b->gameObject().activeInHierarchy()) awake(*b);
}

void Engine::awake(Behaviour& b) {
    if (b.awoken_ || b.isDestroyed()) return;
    b.awoken_ = true;
    b.Awake();
}

void Engine::onActivated(GameObject& object) {
    ahead_.finishUnder(object);
    if (loadingDepth_ > 0) return;
    object.forEachInSubtree([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* b : o.GetComponents<Behaviour>()) awake(*b);
    });
}

void Engine::workAhead(GameObject& target, std::function<bool()> slice, bool finishWhenShown) {
    ahead_.add(
        target,
        [this, slice = std::move(slice)] {
            ++loadingDepth_;
            bool done = false;
            try {
                done = slice();
            } catch (...) {
                --loadingDepth_;
                pendingAwake_.clear();
                throw;
            }
            if (--loadingDepth_ == 0) awakePending();
            return done;
        },
        finishWhenShown);
}

bool Engine::workAheadSlice() {
    if (!ahead_.pending()) return false;
    CurrentEngine self(*this);
    ahead_.runSlice();
    return true;
}

void Engine::startRoutine(Behaviour& owner, Routine routine) {
    scheduler_.start(owner, std::move(routine), frame_, time_);
}

void Engine::runApplicationQuit() {
    for (auto& ref : std::vector<Ref<Behaviour>>(behaviours_))
        if (Behaviour* b = ref.get(); b && b->awoken_) b->OnApplicationQuit();
    store_->Flush();
}

void Engine::runApplicationPause() {
    pausedSinceStep_ = true;
    for (auto& ref : std::vector<Ref<Behaviour>>(behaviours_))
        if (Behaviour* b = ref.get(); b && b->awoken_) b->OnApplicationPause();
    store_->Save();
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) {
    pendingScene_ = name;
    asyncScene_.clear();
}

void Engine::LoadSceneAsync(const std::string& name) {
    if (!asyncScene_.empty()) return;  // the first background load wins, as it is underway
    asyncScene_ = name;
    asyncReadyAt_ = unscaledTime_ + kBackgroundLoadSeconds;
}

void Engine::checkBuild(const std::function<void(Engine&)>& build) {
    Engine scratch(contentDir_);
    scratch.log_.setEcho(false);
    ++scratch.loadingDepth_;
    build(scratch);
    scratch.pendingAwake_.clear();
}

void Engine::LoadSceneNow(const std::string& name) {
    applySceneLoad(name);
}

void Engine::unloadScene() {
    destroyRoots(true);
    delayed_.clear();
    compact();
}

void Engine::applySceneLoad(const std::string& name) {
    unloadScene();
    clock_.forgetReads();  // whoever watched the clock's seconds went with the scene
    sceneName_ = name;
    if (sceneHook) sceneHook(name);
    ++loadingDepth_;
    try {
        sceneFactory_(*this, name);
    } catch (...) {
        --loadingDepth_;
        pendingAwake_.clear();
        throw;
    }
    --loadingDepth_;
    awakePending();
}

}  // namespace engine
