#pragma once

#include "engine/core/Connection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

/// An event with any number of listeners, called in the order they connected.
///
/// A listener may connect, disconnect or destroy the signal while it is being called: one that joins hears the next
/// emission, one that leaves hears nothing more. Connecting and disconnecting are safe from any thread.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Connect(std::function<void(Args...)> listener) {
        auto slot = std::make_shared<Slot>();
        slot->Listener = std::move(listener);
        roster->Edit([&](Slots& slots) { slots.push_back(slot); });

        return Connection([weakRoster = std::weak_ptr(roster), slot] {
            slot->IsConnected = false;
            if (const auto alive = weakRoster.lock()) {
                alive->Edit([&](Slots& slots) { std::erase(slots, slot); });
            }
        });
    }

    /// A listener's failure reaches the caller, and the listeners after it are not called.
    void Emit(const Args&... args) const {
        const auto slots = roster->Snapshot();
        for (const auto& slot : *slots) {
            if (slot->IsConnected) {
                slot->Listener(args...);
            }
        }
    }

    bool HasListeners() const { return !roster->Snapshot()->empty(); }

private:
    struct Slot {
        std::function<void(Args...)> Listener;
        std::atomic<bool> IsConnected = true;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    /// Copied on every edit, so that an emission walks a list that nobody changes and holds no lock.
    class Roster {
    public:
        std::shared_ptr<const Slots> Snapshot() {
            const std::scoped_lock lock(mutex);
            return slots;
        }

        void Edit(const auto& edit) {
            const std::scoped_lock lock(mutex);
            auto edited = std::make_shared<Slots>(*slots);
            edit(*edited);
            slots = std::move(edited);
        }

    private:
        std::mutex mutex;
        std::shared_ptr<const Slots> slots = std::make_shared<Slots>();
    };

    std::shared_ptr<Roster> roster = std::make_shared<Roster>();
};

} // namespace Engine
