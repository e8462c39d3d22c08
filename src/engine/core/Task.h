#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Failure.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A task was cancelled before it completed.
struct CancelledError : std::runtime_error {
    explicit CancelledError(const std::string& message = "the task was cancelled") : runtime_error(message) {}
};

/// Work under way, perhaps on another thread, that ends once: with a value, with a failure, or cancelled.
/// Unlike a promise it belongs to no thread. Copies are handles to the same task; a default one is missing.
template <class T = void>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    /// Exactly one of these is set once the task has ended; none is for a cancelled task.
    struct Outcome {
        std::optional<Value> Result;
        std::optional<Failure> Error;
    };

    Task() = default;

    /// A task under way, for its maker to end.
    static Task Start() {
        Task task;
        task.state = std::make_shared<State>();
        return task;
    }

    explicit operator bool() const { return state != nullptr; }

    bool HasEnded() const {
        const std::scoped_lock lock(Get().Mutex);
        return Get().Ended.has_value();
    }

    /// Ending a task twice is an `InvalidOperationError`.
    void Complete(Value value = {}) const { End({.Result = std::move(value)}); }
    void Fail(const Failure& failure) const { End({.Error = failure}); }
    void Cancel() const { End({}); }

    /// Runs once the task has ended, on the thread that ends it, or here and now if it has.
    void ContinueWith(std::function<void(const Outcome&)> continuation) const {
        std::unique_lock lock(Get().Mutex);
        if (!Get().Ended) {
            Get().Continuations.push_back(std::move(continuation));
            return;
        }
        const Outcome ended = *Get().Ended;
        lock.unlock();
        continuation(ended);
    }

private:
    struct State {
        std::mutex Mutex;
        std::optional<Outcome> Ended;
        std::vector<std::function<void(const Outcome&)>> Continuations;
    };

    State& Get() const {
        if (!state) {
            throw MissingObjectError("the task is missing");
        }
        return *state;
    }

    void End(Outcome outcome) const {
        std::vector<std::function<void(const Outcome&)>> continuations;
        {
            const std::scoped_lock lock(Get().Mutex);
            if (Get().Ended) {
                throw InvalidOperationError("the task has ended already");
            }
            Get().Ended = outcome;
            continuations = std::exchange(Get().Continuations, {});
        }
        for (const auto& continuation : continuations) {
            continuation(outcome);
        }
    }

    std::shared_ptr<State> state;
};

} // namespace Engine
