#pragma once

#include "engine/core/Routine.h"
#include "kit/QxSingleton.h"

#include <functional>

/// Delayed calls in game time, which outlast scene changes and deactivation.
class QxInvoke : public QxSingletonPersistent<QxInvoke> {
public:
    /// Calls `action` once, after `seconds`, if `object` exists then.
    static void Later(Engine::Ref<Engine::SceneObject> object, std::function<void()> action, float seconds) {
        Instance()->StartRoutine(CoWaitAndCall(object, std::move(action), seconds));
    }

private:
    static Engine::Routine CoWaitAndCall(Engine::Ref<Engine::SceneObject> object, std::function<void()> action,
                                         float seconds);
};
