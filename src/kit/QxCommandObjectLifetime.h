#pragma once

#include "engine/core/SceneObject.h"
#include "kit/detail/CommandBase.h"

#include <utility>

/// Lasts as long as a scene object, and destroys it when cancelled. Once the object is gone the command no longer
/// executes, but it reports success only after its next step.
class QxCommandObjectLifetime : public QxDetail::CommandBase {
public:
    explicit QxCommandObjectLifetime(Engine::Ref<Engine::SceneObject> linkedObject) : linkedObject(linkedObject) {}

    void Execute() override { Begin(); }

    void Cancel() override {
        if (linkedObject) {
            Engine::Destroy(std::exchange(linkedObject, nullptr));
            Fail();
        }
    }

    void Step() override {
        if (IsUnderWay() && !linkedObject) {
            Succeed();
        }
    }

    bool IsExecuting() override { return IsUnderWay() && linkedObject; }

private:
    Engine::Ref<Engine::SceneObject> linkedObject;
};
