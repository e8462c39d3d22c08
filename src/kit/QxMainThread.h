#pragma once

#include <functional>

/// Runs actions from any thread on the main thread, with the engine's posted work and in one order with it. A
/// failure is logged and the next action runs.
class QxMainThread {
public:
    /// Reports an error unless it is called on the main thread of a live engine, where other threads' actions run.
    static void Init();

    /// What one of the actions posts still runs in the same frame; what another thread posts meanwhile, in the next.
    static void Run(std::function<void()> action);
};
