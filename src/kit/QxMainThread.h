#pragma once

#include "engine/core/WorkQueue.h"
#include "kit/QxSingleton.h"

#include <functional>

/// Runs actions from any thread on the main thread, in its `Update`. A failure is logged and the next action runs.
class QxMainThread : public QxSingletonPersistent<QxMainThread> {
public:
    /// Makes sure that the dispatcher exists. To be called on the main thread before other threads post.
    static void Init() { Instance(); }

    /// What one of the actions posts still runs in the same frame; what another thread posts meanwhile, in the next.
    static void Run(std::function<void()> action);

private:
    void Update() override;
    void OnTeardown() override;

    Engine::WorkQueue followUps;
    bool isDispatching = false;
};
