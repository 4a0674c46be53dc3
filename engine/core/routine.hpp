// SPDX-License-Identifier: MIT
// Routines: C++20 coroutines owned by a component, resumed by the frame loop after the
// each-frame moments. A routine waits seconds of game time or one frame:
//
//     engine::Routine blink() {
//         for (;;) { toggle(); co_await engine::wait_seconds(0.5f); }
//     }
//     ... start_routine(blink());
#pragma once

// The web's standard library (clang 14's libc++ for WebAssembly) has only the experimental
// header; the compiler accepts either in C++20.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace engine::coro
#endif
#include <exception>
#include <utility>

namespace engine {

class Runtime;

class Routine {
public:
    struct promise_type {
        Runtime* runtime = nullptr;
        double wake_time = 0;     ///< game time at which to resume
        long long wake_frame = 0; ///< frame number at which to resume (next-frame waits)
        bool by_frame = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    Handle handle() const { return m_handle; }
    bool done() const { return !m_handle || m_handle.done(); }

private:
    Handle m_handle{};
};

/// Awaitable: resume once `seconds` of game time have passed (time scale 0 holds it).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Awaitable: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }
inline NextFrame next_frame() { return {}; }

} // namespace engine
