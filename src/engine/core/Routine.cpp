/*
 * Owns a coroutine's frame and steps it from one `co_yield` to the next.
 */
#include "engine/core/Routine.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    // The old coroutine passes to `other` and is destroyed with it.
    std::swap(handle, other.handle);
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

std::optional<Routine::Wait> Routine::Advance() {
    if (!handle || handle.done()) {
        return std::nullopt;
    }
    promise_type& promise = handle.promise();
    handle.resume();
    if (promise.Error) {
        std::rethrow_exception(promise.Error);
    }
    // Emptied on each step, so a routine that ran to its end returns nothing.
    return std::exchange(promise.Yielded, std::nullopt);
}

std::suspend_always Routine::promise_type::Suspend(Wait wait) {
    Yielded.emplace(std::move(wait));
    return {};
}

} // namespace Engine
