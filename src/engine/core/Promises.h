#pragma once

#include "engine/core/Promise.h"
#include "engine/core/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

/// What concerns several promises, or all of them.
namespace Engine::Promises {

/// Raised for every rejection that reaches `Done`. While nobody listens, they are logged instead.
Signal<Failure>& OnUnhandledRejection();

/// While on, every new promise is listed until it settles, even if all its handles are gone: that is the leak which
/// tracking is there to show. Switching it off forgets the list.
void SetTracking(bool isOn);

/// The names of the tracked promises that are still pending, oldest first.
std::vector<std::string> Pending();

/// Resolves once all have resolved, at once if there are none; rejects with the first failure.
Promise<> All(const std::vector<Promise<>>& promises);

/// The same, with the values in the order of the promises.
template <class T>
Promise<std::vector<T>> All(const std::vector<Promise<T>>& promises) {
    const auto slots = std::make_shared<std::vector<std::optional<T>>>(promises.size());
    std::vector<Promise<>> stored;
    stored.reserve(promises.size());
    for (std::size_t i = 0; i < promises.size(); ++i) {
        stored.push_back(promises[i].Then([slots, i](const T& value) { (*slots)[i] = value; }));
    }
    return All(stored).Then([slots] {
        std::vector<T> values;
        for (std::optional<T>& slot : *slots) {
            values.push_back(std::move(*slot));
        }
        return values;
    });
}

/// The same for promises of different types.
template <class... T>
Promise<std::tuple<T...>> All(const Promise<T>&... promises) {
    const auto slots = std::make_shared<std::tuple<std::optional<T>...>>();
    const auto store = [&](std::optional<T>&... slot) {
        return std::vector<Promise<>>{promises.Then([slots, &slot](const T& value) { slot = value; })...};
    };
    return All(std::apply(store, *slots)).Then([slots] {
        return std::apply([](std::optional<T>&... slot) { return std::tuple<T...>(std::move(*slot)...); }, *slots);
    });
}

} // namespace Engine::Promises
