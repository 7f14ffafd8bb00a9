#include <cstdlib>
#include <mutex>

#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/ScreenRequest.h"
#include "platform/sdl/VideoImpl.h"

namespace engine {

namespace {

// Window points to drawable pixels (they differ on high-DPI screens).
Vec2 toPixels(SDL_Window* window, SDL_Renderer* renderer, int x, int y) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    return {x * static_cast<float>(pw) / ww, y * static_cast<float>(ph) / wh};
}

void mouse(const SDL_Event& e, Video::Impl& m, InputState& in) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    if (e.type == SDL_MOUSEMOTION) {
        in.move(toPixels(m.window.get(), m.renderer.get(), e.motion.x, e.motion.y));
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 p = toPixels(m.window.get(), m.renderer.get(), e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN)
        in.press(p);
    else
        in.release(p);
}

// Only the first finger down is the primary press, until it lifts.
void touch(const SDL_Event& e, Video::Impl& m, InputState& in) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    Vec2 p{f.x * m.engine.screenWidth(), f.y * m.engine.screenHeight()};
    if (e.type == SDL_FINGERDOWN && !m.fingerDown) {
        m.fingerDown = true;
        m.finger = f.fingerId;
        in.press(p);
    } else if (m.fingerDown && f.fingerId == m.finger) {
        if (e.type == SDL_FINGERMOTION) in.move(p);
        if (e.type == SDL_FINGERUP) {
            m.fingerDown = false;
            in.release(p);
        }
    }
}

void windowEvent(const SDL_WindowEvent& w, Video::Impl& m) {
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.syncScreenSize();
    if (w.event == SDL_WINDOWEVENT_EXPOSED) {
        if (m.painter && m.painter->software())
            m.exposed = true;
        else
            m.redraw = true;
    }
    if (w.event == SDL_WINDOWEVENT_CLOSE) m.engine.Quit();
    // Leaving the window pauses a running level and saves, as leaving an app does on a phone.
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_MINIMIZED)
        m.engine.runApplicationPause();
}

}  // namespace

// SDL's queue takes events from any thread; once SDL has shut down there is nobody to wake.
namespace {

// Other threads (the termination watcher, workers) wake the frames through SDL's event queue, so
// they must see SDL's video start and end in order: one gate, held while SDL starts, ends or is
// woken.
std::mutex eventsGate;
bool eventsOpen = false;

// The game takes no typed text, yet X's input method reads the locale's compose table
// (thousands of lines) as SDL's video starts: a tenth of the CPU before the first frame. It
// reads an empty one instead, unless the player named one; the environment is put back after.
bool startVideoWithoutComposeTable() {
    const bool ours = std::getenv("XCOMPOSEFILE") == nullptr;
    if (ours) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (ours) unsetenv("XCOMPOSEFILE");
    return started;
}

}  // namespace

bool sdl::openEvents() {
    std::lock_guard<std::mutex> lock(eventsGate);
    eventsOpen = startVideoWithoutComposeTable();
    return eventsOpen;
}

void sdl::closeEvents() {
    std::lock_guard<std::mutex> lock(eventsGate);
    eventsOpen = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void wakeFrames() {
    std::lock_guard<std::mutex> lock(eventsGate);
    if (!eventsOpen) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

void Video::waitForEvent(int maxMs) {
    if (impl_->window) SDL_WaitEventTimeout(nullptr, maxMs);
}

bool Video::eventPending() const {
    if (!impl_->window) return false;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void Video::pollEvents(Engine& engine) {
    Impl& m = *impl_;
    if (!m.window) return;
    // On a desktop the game's first request sizes the window (the monitor's mode stays as it
    // is); after that the player's size stands, so a resized window keeps its shape when a
    // scene asks again. A page sizes its canvas itself.
    if (auto wanted = Screen::takeResolutionRequest()) {
        if (!m.sizeChosen && !hostSizesScreen())
            SDL_SetWindowSize(m.window.get(), wanted->width, wanted->height);
        m.sizeChosen = true;
    }
    InputState& in = engine.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                mouse(e, m, in);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                touch(e, m, in);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                      e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    in.backKey();
                break;
            case SDL_WINDOWEVENT:
                windowEvent(e.window, m);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
