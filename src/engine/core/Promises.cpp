/*
 * Settles promises, runs what was subscribed to them and joins several into one. A state enters
 * its name in a shared, mutex-guarded table when made and leaves it in `Settle`, before its
 * continuations run. `Settle` does not test for a second settling; `RequirePending` does, by
 * throwing.
 */
#include "engine/core/Promises.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <map>
#include <mutex>
#include <utility>

namespace Engine {

using Detail::PromiseState;

namespace {

struct Tracker {
    std::mutex Mutex;
    bool IsOn = false;
    std::uint64_t LastId = 0;
    std::map<std::uint64_t, std::string> Names;
};

Tracker& TheTracker() {
    // Never destroyed, so a promise may still settle while statics are torn down.
    static auto& tracker = *new Tracker;
    return tracker;
}

std::uint64_t Track(const std::string& name) {
    Tracker& tracker = TheTracker();
    const std::scoped_lock lock(tracker.Mutex);
    // Counting starts at 1, which leaves 0 for a promise made while tracking is off; `Untrack(0)`
    // then erases nothing. Ids only grow, so the map's order is the order of making.
    return tracker.IsOn ? tracker.Names.emplace(++tracker.LastId, name).first->first : 0;
}

void Untrack(std::uint64_t id) {
    const std::scoped_lock lock(TheTracker().Mutex);
    TheTracker().Names.erase(id);
}

} // namespace

PromiseState::PromiseState(std::string name) : name(std::move(name)), trackingId(Track(this->name)) {}

void PromiseState::Subscribe(std::function<void()> continuation) {
    if (isPending) {
        continuations.push_back(std::move(continuation));
    } else {
        continuation();
    }
}

void PromiseState::RequirePending() const {
    if (!isPending) {
        throw InvalidOperationError(fmt::format("the promise \"{}\" is settled already", name));
    }
}

void PromiseState::Settle(std::optional<Failure> outcome) {
    // Changed before the loop, so a continuation that subscribes again runs at once instead of
    // growing the list.
    isPending = false;
    error = std::move(outcome);
    Untrack(trackingId);
    for (const auto& continuation : std::exchange(continuations, {})) {
        Log::Guard(continuation);
    }
}

void Detail::ReportUnhandledRejection(const Failure& failure) {
    if (Promises::OnUnhandledRejection().HasListeners()) {
        Log::Guard([&] { Promises::OnUnhandledRejection().Emit(failure); });
    } else {
        Log::Exception(failure, "a rejected promise");
    }
}

Signal<Failure>& Promises::OnUnhandledRejection() {
    static Signal<Failure> signal;
    return signal;
}

void Promises::SetTracking(bool isOn) {
    const std::scoped_lock lock(TheTracker().Mutex);
    TheTracker().IsOn = isOn;
    if (!isOn) {
        TheTracker().Names.clear();
    }
}

std::vector<std::string> Promises::Pending() {
    const std::scoped_lock lock(TheTracker().Mutex);
    std::vector<std::string> names;
    for (const auto& [id, name] : TheTracker().Names) {
        names.push_back(name);
    }
    return names;
}

Promise<> Promises::All(const std::vector<Promise<>>& promises) {
    if (promises.empty()) {
        return Promise<>::Resolved();
    }
    const Promise<> all("All");
    // Each `Then` takes a copy, so the count is shared: three promises take it 3, 2, 1, 0, and the
    // last one resolves. A rejected one never counts, so `all` cannot resolve after a failure.
    const auto onResolved = [all, left = std::make_shared<std::size_t>(promises.size())] {
        if (--*left == 0) {
            all.Resolve();
        }
    };
    const auto onRejected = [all](const Failure& failure) {
        if (all.IsPending()) {
            all.Reject(failure);
        }
    };
    for (const Promise<>& promise : promises) {
        promise.Then(onResolved, onRejected);
    }
    return all;
}

} // namespace Engine
