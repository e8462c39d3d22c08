#pragma once

#include "engine/core/Sequence.h"
#include "kit/QxBehaviour.h"
#include "kit/QxList.h"

/// The base of a component `T` whose instances are listed, in order of creation, from `OnCreated` to `OnTeardown`.
/// A `T` that overrides one of these calls the base's first.
template <class T>
class QxListedBehaviour : public QxBehaviour {
public:
    static inline QxList<Engine::Ref<T>> _instances;

    static Engine::Sequence<Engine::Ref<T>> InstancesAll() { return {WalkInstances, false}; }

    /// Those whose object's own switch is on, whatever its ancestors' say.
    static Engine::Sequence<Engine::Ref<T>> Instances() { return {WalkInstances, true}; }

protected:
    void OnCreated() override { _instances.Add(static_cast<T*>(this)); }
    void OnTeardown() override { _instances.Remove(static_cast<T*>(this)); }

private:
    static Engine::Walk<Engine::Ref<T>> WalkInstances(bool onlyActive) {
        for (const Engine::Ref<T> instance : _instances) {
            if (instance && (!onlyActive || instance->Object().IsActive())) {
                co_yield instance;
            }
        }
    }
};
