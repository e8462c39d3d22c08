/*
 * Holds the callback that ends a subscription and runs it at most once, on Disconnect or at the
 * end of its life.
 */
#pragma once

#include <functional>
#include <utility>

namespace Engine {

/// Keeps a listener subscribed for as long as it lives.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect(std::move(disconnect)) {}
    // A moved-from std::function may still hold its target, so the source is emptied explicitly;
    // otherwise both could disconnect.
    Connection(Connection&& other) noexcept : disconnect(std::exchange(other.disconnect, nullptr)) {}
    ~Connection() { Disconnect(); }

    // The swap leaves the old callback in the parameter, whose destructor ends the former
    // subscription.
    Connection& operator=(Connection other) noexcept {
        std::swap(disconnect, other.disconnect);
        return *this;
    }

    void Disconnect() {
        // The member is emptied before the call, so a callback that comes back to Disconnect finds
        // nothing to run.
        if (const auto pending = std::exchange(disconnect, nullptr)) {
            pending();
        }
    }

private:
    std::function<void()> disconnect;
};

} // namespace Engine
