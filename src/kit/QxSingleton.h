#pragma once

#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "kit/QxBehaviour.h"

// Three bases for a component `T` of which there is one, written `class T : public QxSingleton<T>`. They differ in
// how that one comes to be. A `T` that overrides a hook of its base calls the base's first.

namespace QxDetail {

template <class T>
Engine::Ref<T> FindOrCreateHidden(const std::string& objectName) {
    if (const Engine::Ref<T> found = Engine::Scene::Find<T>()) {
        return found;
    }
    Engine::SceneObject& object = Engine::Scene::Create(objectName);
    object.Flags = Engine::HideFlags::HideAndDontSave;
    return object.AddComponent<T>();
}

} // namespace QxDetail

/// Found in the scene, or else made on first use.
template <class T>
class QxSingleton : public QxBehaviour {
public:
    static Engine::Ref<T> Instance() {
        if (!instance) {
            instance = QxDetail::FindOrCreateHidden<T>(Engine::Scene::DefaultObjectName);
        }
        return instance;
    }

private:
    static inline Engine::Ref<T> instance;
};

/// Likewise, and it survives scene changes. A second one destroys its own object.
template <class T>
class QxSingletonPersistent : public QxBehaviour {
public:
    static Engine::Ref<T> Instance() {
        if (!instance) {
            instance = QxDetail::FindOrCreateHidden<T>(Engine::TypeName(typeid(T)));
        }
        return instance;
    }

protected:
    void OnCreated() override {
        if (instance && instance.Get() != this) {
            Destroy(Object());
            return;
        }
        Object().SurvivesSceneChanges = true;
        instance = static_cast<T*>(this);
    }

private:
    static inline Engine::Ref<T> instance;
};

/// Placed in a scene: `Instance` is empty before and after. A second one destroys its own object.
template <class T>
class QxSingletonManuallyCreated : public QxBehaviour {
public:
    static Engine::Ref<T> Instance() { return instance; }

protected:
    void OnCreated() override {
        if (instance) {
            Destroy(Object());
        } else {
            instance = static_cast<T*>(this);
        }
    }

    void OnTeardown() override {
        if (instance.Get() == this) {
            instance = nullptr;
        }
    }

private:
    static inline Engine::Ref<T> instance;
};
