#pragma once

#include "engine/core/Routine.h"
#include "kit/QxSingleton.h"

#include <functional>

/// Repeating calls in game time. Placed in the first scene.
class Cron : public QxSingletonManuallyCreated<Cron> {
public:
    /// Calls `callback` after every `seconds` until it returns false; a failure is logged and the calls go on.
    /// With a `scope` they also end once that is gone, but the wait under way still ends in a call.
    void AddCall(float seconds, Engine::Ref<Engine::SceneObject> scope, std::function<bool()> callback) {
        StartRoutine(CoCall(seconds, scope, std::move(callback)));
    }

private:
    static Engine::Routine CoCall(float seconds, Engine::Ref<Engine::SceneObject> scope,
                                  std::function<bool()> callback);
};
