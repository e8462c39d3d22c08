#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

/// Carries actions from any thread to the main thread.
class WorkQueue {
public:
    /// Also wakes the main loop. An empty action is ignored.
    void Post(std::function<void()> action);

    /// Runs what was posted before this call, in order and outside the lock, and tells whether there was any.
    /// A failure is logged and the next action runs.
    bool RunPending();

    /// Drops what is waiting.
    void Clear() { Take(); }

private:
    std::vector<std::function<void()>> Take();

    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

} // namespace Engine
