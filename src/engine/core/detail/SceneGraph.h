#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/detail/Service.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Detail {

/// Owns every scene object and calls the components' hooks.
///
/// Any hook may create or destroy anything. That is safe because destruction only marks and unlinks: memory is
/// freed by `FreeDestroyed` alone, when no hook is running. So a list of plain pointers is good for a whole frame,
/// as long as each step looks at the flags afresh.
class SceneGraph : public Service<SceneGraph> {
public:
    /// The scene that new objects join.
    std::string CurrentScene;

    SceneObject& Create(std::string name);
    void Enrol(Component& component);

    /// Runs `build` with the waking of components held back until the outermost build ends.
    void Build(std::string scene, const std::function<void()>& build);

    /// Calls whichever hooks the components are owed after a change of their switches or their place.
    void Reconcile(const std::vector<Component*>& affected);

    void Start();
    void Update() { CallEachRunning(&Component::Update); }
    void LateUpdate() { CallEachRunning(&Component::LateUpdate); }

    void Doom(SceneObject& object) { doomedObjects.push_back(&object); }
    void Doom(Component& component) { doomedComponents.push_back(&component); }
    bool IsDoomed(const SceneObject& object) const;
    void DestroyDoomed();
    void DestroyNow(SceneObject& object);
    /// Whatever the last hooks create never wakes, so this ends.
    void DestroyAll();
    void FreeDestroyed();

    /// In the order of creation, including those destroyed in this frame.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }
    const std::vector<Component*>& Components() const { return components; }

    /// The roots that go when the scene goes; without a name, those of every scene.
    std::vector<SceneObject*> SceneRoots(const std::optional<std::string>& scene = {}) const;

private:
    static bool ShouldRun(const Component& component);
    static void Invoke(Component& component, void (Component::*hook)());
    static void TearDown(Component& component);
    static void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& subtree);

    void CallEachRunning(void (Component::*hook)());
    void DestroyNow(Component& component);

    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Component*> components;

    int buildDepth = 0;
    std::vector<Component*> waitingToWake;

    std::vector<SceneObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    /// Components destroyed without their object.
    std::vector<std::unique_ptr<Component>> detached;
    bool hasDestroyed = false;
};

} // namespace Engine::Detail
