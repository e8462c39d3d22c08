#pragma once

#include "engine/core/MainLoop.h"
#include "engine/core/Promise.h"
#include "engine/core/Task.h"

#include <string>
#include <type_traits>
#include <utility>

/// Between tasks, which end on any thread, and promises, which settle on the main thread.
namespace Engine::PromiseHelpers {

/// Task to promise. Called on the main thread, the promise settles there in a later frame, never inside this call,
/// even for a task that has ended. A failed task rejects with its own failure, a cancelled one with a
/// `CancelledError`, and a missing one at once with a `MissingObjectError`.
template <class T>
Promise<T> TTP(std::string debugInfo, const Task<T>& task) {
    const Promise<T> promise(std::move(debugInfo));
    if (!task) {
        promise.Reject(MissingObjectError("the task is missing"));
        return promise;
    }
    task.ContinueWith([promise](const typename Task<T>::Outcome& outcome) {
        MainLoop::Post([promise, outcome] {
            if (outcome.Result) {
                promise.Resolve(*outcome.Result);
            } else if (outcome.Error) {
                promise.Reject(*outcome.Error);
            } else {
                promise.Reject(CancelledError());
            }
        });
    });
    return promise;
}

/// A promise named `name` that settles as `source` does, for promises that come unnamed from lower down.
template <class T>
Promise<T> Named(std::string name, const Promise<T>& source) {
    const Promise<T> named(std::move(name));
    source.Then(
        [named](const typename Promise<T>::Value& value) {
            if constexpr (std::is_void_v<T>) {
                named.Resolve();
            } else {
                named.Resolve(value);
            }
        },
        [named](const Failure& failure) { named.Reject(failure); });
    return named;
}

/// Promise to task: the task ends where the promise settles, with its value or its failure.
template <class T>
Task<T> PTT(const Promise<T>& promise) {
    const Task<T> task = Task<T>::Start();
    promise.Then([task](const typename Promise<T>::Value& value) { task.Complete(value); },
                 [task](const Failure& failure) { task.Fail(failure); });
    return task;
}

} // namespace Engine::PromiseHelpers
