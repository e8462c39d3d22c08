#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace Tovaro {

/// Runs on the main thread, once a frame and in order, the actions that other threads have posted.
class Scheduler : public Engine::Component {
public:
    /// Makes the one scheduler, unless it is there. For the main thread.
    static void Setup();

    /// From any thread. An action's failure is logged, and the next one runs.
    static void OnMainThread(std::function<void()> action);

    /// Runs what has been posted without waiting for a frame. For the main thread.
    static void RunPending();

private:
    void Update() override { RunPending(); }
};

} // namespace Tovaro
