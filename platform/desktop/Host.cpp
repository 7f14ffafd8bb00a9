#include <chrono>
#include <iostream>
#include <thread>

#include "platform/Backend.h"

namespace engine {

// By value as the browser's host keeps them; this loop only calls them.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool runFrames(Engine&, Display& display, double fps, FrameFn frame, std::function<void()> over) {
    using clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    for (;;) {
        const auto start = clock::now();
        const int rest = frame();
        if (rest == kRunOver) break;
        if (rest > 0)
            display.waitForEvent(rest);
        else
            std::this_thread::sleep_until(start + period);
    }
    over();
    return false;
}

// The store's file is the durable copy already; a failed save has logged its line.
void storeSaved(bool) {}

// Written files are on the disk already.
void dataWritten() {}

void reportError(const std::string& text) {
    std::cerr << text << '\n';
}

bool canQuit() {
    return true;
}

bool hostShowsScreen() {
    return false;
}

bool screenKeepsPixels() {
    return false;
}

bool hostSizesScreen() {
    return false;
}

}  // namespace engine
