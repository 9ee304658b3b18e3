#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// emscripten's C++ library (the browser build) has the coroutine types under std::experimental
// only, where clang 14 still looks for them.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>

namespace 平台 {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

using RoutineId = std::uint64_t;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds };

// A timed routine: a coroutine that waits on game time, real time or the next frame.
// Write `平台::Routine 名称() { ...; co_await 平台::WaitGame{1.0}; ... }` and start it with
// Component::start_routine.
class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr fault;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { fault = std::current_exception(); }
    };
    using handle_type = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    handle_type release() {
        auto h = h_;
        h_ = {};
        return h;
    }

  private:
    handle_type h_;
};

namespace detail {
struct WaitAwaitable {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Seconds of scaled game time (frozen at time scale 0). t <= 0 resumes next frame.
inline detail::WaitAwaitable WaitGame(double seconds) {
    return {WaitKind::GameSeconds, seconds};
}
// Seconds of real time.
inline detail::WaitAwaitable WaitReal(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// The next frame, whatever the time scale.
inline detail::WaitAwaitable NextFrame() {
    return {WaitKind::NextFrame, 0.0};
}

} // namespace 平台
