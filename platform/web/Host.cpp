#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <iostream>

#include "platform/Backend.h"
#include "platform/core/Engine.h"

// From web/library.js: the page's side of storage and messages.
extern "C" {
void fc_sync_data();
void fc_show_message(const char* text, int fatal);
}

namespace engine {

namespace {

// The frames outlive runFrames (it returns to the page), so the loop keeps what they use.
struct Loop {
    Engine* engine = nullptr;  // not owned: the caller keeps it (see runFrames)
    FrameFn frame;
    std::function<void()> over;
    bool resting = false;
    long timer = 0;  // the browser's timeout that ends the rest, 0 for none
};

Loop& loop() {
    static Loop current;
    return current;
}

// Rests shorter than this are left to the animation frames: stopping costs a frame's wait.
constexpr int kShortestRest = 50;

void wake(void*) {
    Loop& l = loop();
    if (!l.resting) return;
    if (l.timer) emscripten_clear_timeout(l.timer);
    l.timer = 0;
    l.resting = false;
    emscripten_resume_main_loop();
}

// A still screen asks the browser for no frames at all until its rest is over or input
// arrives (the page wakes it, see fc_wake).
void rest(int milliseconds) {
    Loop& l = loop();
    l.resting = true;
    emscripten_pause_main_loop();
    if (milliseconds != Engine::kRestUntilInput)
        l.timer = emscripten_set_timeout(wake, milliseconds, nullptr);
}

void animationFrame(void*) {
    Loop& l = loop();
    const int wait = l.frame();
    if (wait == kRunOver) {
        emscripten_cancel_main_loop();
        l.engine = nullptr;
        l.over();
        return;
    }
    if (wait >= kShortestRest) rest(wait);
}

}  // namespace

bool runFrames(Engine& engine, Display&, double, FrameFn frame, std::function<void()> over) {
    loop() = Loop{&engine, std::move(frame), std::move(over)};
    // 0 fps: the browser's animation frames. No simulated infinite loop: its unwinding would
    // run the caller's destructors on the way out, since C++ cleanups see every wasm exception.
    emscripten_set_main_loop_arg(animationFrame, nullptr, 0, 0);
    return true;
}

void storeSaved(bool ok) {
    if (ok)
        dataWritten();
    else
        fc_show_message("Progress cannot be saved: this browser refuses to store it.", 0);
}

void dataWritten() {
    fc_sync_data();
}

void reportError(const std::string& text) {
    std::cerr << text << '\n';
    fc_show_message(text.c_str(), 1);
}

bool canQuit() {
    return false;
}

bool hostShowsScreen() {
    return true;
}

bool screenKeepsPixels() {
    return true;
}

bool hostSizesScreen() {
    return true;
}

}  // namespace engine

// The page calls this when it is hidden or left (the animation frames stop then).
extern "C" EMSCRIPTEN_KEEPALIVE void fc_page_left() {
    if (engine::Engine* e = engine::loop().engine) e->runApplicationPause();
}

// The page calls this on input, on a resize and when it is shown again: a resting game wakes.
extern "C" EMSCRIPTEN_KEEPALIVE void fc_wake() {
    engine::wake(nullptr);
}
