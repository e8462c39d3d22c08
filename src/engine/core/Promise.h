#pragma once

#include "engine/core/Failure.h"
#include "engine/core/detail/PromiseState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace Engine {

template <class T = void>
class Promise;

namespace Detail {
/// The promise that a callback's result settles: a promise stands for its own outcome.
template <class Result>
struct PromiseOf : std::type_identity<Promise<Result>> {};
template <class T>
struct PromiseOf<Promise<T>> : std::type_identity<Promise<T>> {};
} // namespace Detail

/// A result that comes later: pending, then resolved or rejected, once. Copies are handles to the same promise.
///
///     Login(name).Then([](const Session& session) { return ListGames(session); }).Catch(ShowError).Done();
///
/// Callbacks run in the order attached, inside the call that settles the promise, or at once if it is settled.
/// One that throws rejects the next link. **A failure handler only looks on:** the rejection goes on down the chain,
/// and `Done` hands it to `Promises::OnUnhandledRejection`. A chain without `Done` ends in silence.
///
/// A promise may be made on any thread; everything else belongs to the main thread.
template <class T>
class Promise {
public:
    /// `T`, or a placeholder for a promise without a value.
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using FailureHandler = std::function<void(const Failure&)>;

    Promise() : Promise(std::string()) {}
    /// The name serves debugging and the tracking of pending promises.
    explicit Promise(std::string name) : state(std::make_shared<State>(std::move(name))) {}

    // Moving copies too, so that no handle is ever empty.
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;

    static Promise Resolved()
        requires std::is_void_v<T>
    {
        return Resolved({});
    }

    static Promise Resolved(Value value) {
        const Promise promise;
        promise.Resolve(std::move(value));
        return promise;
    }

    static Promise Rejected(const Failure& failure) {
        const Promise promise;
        promise.Reject(failure);
        return promise;
    }

    const std::string& Name() const { return state->Name(); }
    bool IsPending() const { return state->IsPending(); }

    /// Settling a second time is an `InvalidOperationError`.
    void Resolve() const
        requires std::is_void_v<T>
    {
        Resolve({});
    }

    void Resolve(Value value) const {
        state->RequirePending();
        state->Result.emplace(std::move(value));
        Settle(std::nullopt);
    }

    void Reject(const Failure& failure) const {
        state->RequirePending();
        Settle(failure);
    }

    /// `onResolved` takes the value or nothing. What it returns resolves the next link; if that is a promise, the
    /// next link settles as that one does. `onRejected` sees this promise's failure, not one of `onResolved`.
    template <class Callback>
    auto Then(Callback onResolved, FailureHandler onRejected = {}) const {
        using Result = decltype(Invoke(onResolved, std::declval<const Value&>()));
        const typename Detail::PromiseOf<Result>::type next;
        const std::shared_ptr<State> held = state;
        held->Subscribe([settled = held.get(), next, onResolved = std::move(onResolved),
                         onRejected = std::move(onRejected)]() mutable {
            try {
                if (settled->Error()) {
                    if (onRejected) {
                        onRejected(*settled->Error());
                    }
                    next.Reject(*settled->Error());
                } else if constexpr (std::is_void_v<Result>) {
                    Invoke(onResolved, *settled->Result);
                    next.Resolve();
                } else {
                    next.Follow(Invoke(onResolved, *settled->Result));
                }
            } catch (...) {
                next.Reject(Failure::Current());
            }
        });
        return next;
    }

    Promise Catch(FailureHandler onRejected) const {
        return Then([](const Value& value) { return static_cast<T>(value); }, std::move(onRejected));
    }

    /// `action` runs either way, and the outcome goes on unchanged.
    Promise Finally(std::function<void()> action) const {
        const auto onResolved = [action](const Value& value) {
            action();
            return static_cast<T>(value);
        };
        return Then(onResolved, [action](const Failure&) { action(); });
    }

    /// Ends the chain.
    void Done() const { Catch(Detail::ReportUnhandledRejection); }

    template <class Callback>
    void Done(Callback onResolved, FailureHandler onRejected = {}) const {
        Then(std::move(onResolved), std::move(onRejected)).Done();
    }

private:
    template <class>
    friend class Promise;

    struct State : Detail::PromiseState {
        using PromiseState::PromiseState;
        std::optional<Value> Result;
    };

    template <class Callback>
    static auto Invoke(Callback& callback, const Value& value) {
        if constexpr (std::is_invocable_v<Callback&>) {
            return callback();
        } else {
            return callback(value);
        }
    }

    void Follow(Value value) const { Resolve(std::move(value)); }

    void Follow(const Promise& source) const {
        source.Then([self = *this](const Value& value) { self.Resolve(value); },
                    [self = *this](const Failure& failure) { self.Reject(failure); });
    }

    void Settle(std::optional<Failure> outcome) const {
        // A callback may destroy the very handle that this was called on.
        const std::shared_ptr<State> held = state;
        held->Settle(std::move(outcome));
    }

    std::shared_ptr<State> state;
};

} // namespace Engine
