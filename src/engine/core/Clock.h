#pragma once

#include <atomic>
#include <chrono>

namespace Engine {

using WallTime = std::chrono::system_clock::time_point;

/// Where the engine's time comes from. Read from any thread.
class Clock {
public:
    virtual ~Clock() = default;

    /// Since some fixed moment; never runs backwards.
    virtual std::chrono::nanoseconds Elapsed() const = 0;
    virtual WallTime Wall() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::nanoseconds Elapsed() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    WallTime Wall() const override { return std::chrono::system_clock::now(); }
};

/// Stands still until it is advanced, so that days can pass in a moment.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = std::chrono::sys_days(std::chrono::January / 1 / 2024)) : start(start) {}

    void Advance(double seconds) {
        elapsed += std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)).count();
    }

    std::chrono::nanoseconds Elapsed() const override { return std::chrono::nanoseconds(elapsed); }
    WallTime Wall() const override { return start + Elapsed(); }

private:
    WallTime start;
    std::atomic<std::chrono::nanoseconds::rep> elapsed = 0;
};

} // namespace Engine
