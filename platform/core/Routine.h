#pragma once
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace engine {

// What a suspended routine waits for.
struct Wait {
    enum class Kind { Seconds, Frame, EndOfFrame };
    Kind kind = Kind::Frame;
    double seconds = 0;
};

// A timed routine: a move-only task that owns its coroutine frame. Start it with
// Behaviour::StartCoroutine; the engine resumes it on the main thread.
class Routine {
  public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    void resume() { handle_.resume(); }
    const Wait& wait() const { return handle_.promise().wait; }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time; 0 resumes in the next frame.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{Wait::Kind::Seconds, seconds}};
}
// The next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{Wait::Kind::Frame, 0}};
}
// After this frame has been drawn.
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {{Wait::Kind::EndOfFrame, 0}};
}

}  // namespace engine
