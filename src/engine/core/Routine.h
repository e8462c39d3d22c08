#pragma once

#include "engine/core/Tween.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace Engine {

struct NextFrame {};

/// Waits in game time, and for one frame at least.
struct WaitSeconds {
    float Seconds;
};

/// Work that spans frames: a coroutine handed to `Component::StartRoutine`. It waits by `co_yield` of `NextFrame{}`,
/// `WaitSeconds{s}`, a tween, or another routine, which starts at once and on ending hands back in the same frame.
/// A failure is logged and ends the routine along with those that wait for it.
///
/// Take parameters by value and write no coroutine lambdas: the routine outlives the call. g++ 12 destroys twice a
/// capturing lambda, an aggregate with a string or the result of `?:` inside a `co_yield` expression, which is why
/// routines and tweens are accepted only once they have a name:
///
///     Routine fade = FadeOut(0.3f);
///     co_yield fade;
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Wait = std::variant<NextFrame, WaitSeconds, Tween, Routine>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// For schedulers: runs up to the next `co_yield` and returns what was yielded, or nothing when the routine has
    /// ended. The routine's failure reaches the caller.
    std::optional<Wait> Advance();

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle(handle) {}

    std::coroutine_handle<promise_type> handle;
};

struct Routine::promise_type {
    std::optional<Wait> Yielded;
    std::exception_ptr Error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Error = std::current_exception(); }

    std::suspend_always yield_value(NextFrame wait) { return Suspend(wait); }
    std::suspend_always yield_value(WaitSeconds wait) { return Suspend(wait); }
    std::suspend_always yield_value(const Tween& tween) { return Suspend(tween); }
    std::suspend_always yield_value(Routine& nested) { return Suspend(std::move(nested)); }
    void yield_value(Tween&&) = delete;
    void yield_value(Routine&&) = delete;

    void await_transform() = delete;

private:
    std::suspend_always Suspend(Wait wait);
};

} // namespace Engine
