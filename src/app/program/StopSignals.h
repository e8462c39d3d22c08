#pragma once

#include <functional>
#include <thread>

/// Turns SIGINT and SIGTERM into an ordinary call, on a thread of its own.
/// Make it before any other thread, since threads inherit which signals they block.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();

private:
    std::jthread waiter;
};
