#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

/// One pass over the values that a coroutine yields. The cautions given for `Routine` hold here too.
template <class T>
class [[nodiscard]] Walk {
public:
    struct promise_type {
        std::optional<T> Value;
        std::exception_ptr Error;

        Walk get_return_object() { return Walk(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }

        std::suspend_always yield_value(T value) {
            Value.emplace(std::move(value));
            return {};
        }
    };

    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Walk(Walk&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

    Walk& operator=(Walk&& other) noexcept {
        std::swap(handle, other.handle);
        return *this;
    }

    ~Walk() {
        if (handle) {
            handle.destroy();
        }
    }

    const T& operator*() const { return handle.promise().Value.value(); }
    bool operator==(std::default_sentinel_t) const { return handle.done(); }
    void operator++(int) { ++*this; }

    Walk& operator++() {
        promise_type& promise = handle.promise();
        promise.Value.reset();
        if (!handle.done()) {
            handle.resume();
        }
        if (promise.Error) {
            std::rethrow_exception(promise.Error);
        }
        return *this;
    }

private:
    using Handle = std::coroutine_handle<promise_type>;

    explicit Walk(Handle handle) : handle(handle) {}

    Handle handle;
};

/// A lazy range: a coroutine and its arguments. Nothing runs until it is iterated, and every iteration starts afresh.
///
///     Walk<int> WalkUpTo(int last) { for (int i = 0; i <= last; ++i) { co_yield i; } }
///     Sequence<int> UpTo(int last) { return {WalkUpTo, last}; }
template <class T>
class [[nodiscard]] Sequence {
public:
    /// `walker` is a function, or a member function whose object is the first of `args`.
    template <class Walker, class... Args>
        requires std::is_invocable_r_v<Walk<T>, Walker, const Args&...>
    Sequence(Walker walker, Args... args) : start([walker, args...] { return std::invoke(walker, args...); }) {}

    Walk<T> begin() const {
        Walk<T> walk = start();
        ++walk;
        return walk;
    }

    std::default_sentinel_t end() const { return {}; }

    std::vector<T> ToVector() const {
        std::vector<T> values;
        for (const T& value : *this) {
            values.push_back(value);
        }
        return values;
    }

private:
    std::function<Walk<T>()> start;
};

} // namespace Engine
