#include <emscripten.h>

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
    Display* display = nullptr;
    FrameFn frame;
    std::function<void()> over;
    double restUntil = 0;
};

Loop& loop() {
    static Loop current;
    return current;
}

// One animation frame. A still screen rests: frames pass by doing nothing until its rest is
// over or input arrives.
void animationFrame(void*) {
    Loop& l = loop();
    if (emscripten_get_now() < l.restUntil && !l.display->eventPending()) return;
    const int rest = l.frame();
    if (rest == kRunOver) {
        emscripten_cancel_main_loop();
        l.engine = nullptr;
        l.over();
        return;
    }
    l.restUntil = emscripten_get_now() + rest;
}

}  // namespace

bool runFrames(Engine& engine, Display& display, double, FrameFn frame,
               std::function<void()> over) {
    loop() = Loop{&engine, &display, std::move(frame), std::move(over), 0};
    // 0 fps: the browser's animation frames. No simulated infinite loop: its unwinding would
    // run the caller's destructors on the way out, since C++ cleanups see every wasm exception.
    emscripten_set_main_loop_arg(animationFrame, nullptr, 0, 0);
    return true;
}

void storeSaved(bool ok) {
    if (ok)
        fc_sync_data();
    else
        fc_show_message("Progress cannot be saved: this browser refuses to store it.", 0);
}

void reportError(const std::string& text) {
    std::cerr << text << '\n';
    fc_show_message(text.c_str(), 1);
}

bool canQuit() {
    return false;
}

bool hostSizesScreen() {
    return true;
}

}  // namespace engine

// The page calls this when it is hidden or left (the animation frames stop then).
extern "C" EMSCRIPTEN_KEEPALIVE void fc_page_left() {
    if (engine::Engine* e = engine::loop().engine) e->runApplicationPause();
}
