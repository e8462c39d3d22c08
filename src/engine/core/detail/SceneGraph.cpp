/*
 * Keeps the objects and components of the scenes and brings each component's hooks in line with
 * its flags. New or switched components pass through `Reconcile`, which disables, creates and
 * enables them; `Start` and the per-frame hooks then walk the component list by index, as hooks
 * may append to it. Destruction has two steps: the `DestroyNow` overloads run the last hooks and
 * expire the handles, and `FreeDestroyed` later drops the pointers and the memory. Dooming merely
 * queues something for `DestroyDoomed`.
 */
#include "engine/core/detail/SceneGraph.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Engine::Detail {

SceneObject& SceneGraph::Create(std::string name) {
    return *objects.emplace_back(new SceneObject(std::move(name), CurrentScene));
}

void SceneGraph::Enrol(Component& component) {
    components.push_back(&component);
    Reconcile({&component});
}

void SceneGraph::Build(std::string scene, const std::function<void()>& build) {
    const std::size_t firstNew = objects.size();
    // The exchange happens as the lambda is made, so the new scene is current from here on and the
    // outer one is restored on both ways out.
    const auto finish = [this, outerScene = std::exchange(CurrentScene, std::move(scene))] {
        CurrentScene = outerScene;
        if (--buildDepth == 0) {
            // The list is emptied before any hook runs, since a hook may start a build of its own
            // that fills it again.
            Reconcile(std::exchange(waitingToWake, {}));
        }
    };

    ++buildDepth;
    try {
        build();
    } catch (...) {
        // Objects are only appended here, so those from `firstNew` on came from this build, nested
        // ones included. They are destroyed before `finish`, so none of them wakes, while
        // components left by an outer or earlier build still do.
        for (std::size_t i = firstNew; i < objects.size(); ++i) {
            DestroyNow(*objects[i]);
        }
        finish();
        throw;
    }
    finish();
}

void SceneGraph::Reconcile(const std::vector<Component*>& affected) {
    for (Component* component : affected) {
        if (!component->Object().IsActiveInHierarchy()) {
            component->StopRoutines();
        }
        if (component->isRunning && !ShouldRun(*component)) {
            // Flags change before their hook is called, here and below, so a hook that leads back
            // into this method does not get called twice.
            component->isRunning = false;
            Invoke(*component, &Component::OnDisable);
        }
    }
    if (buildDepth > 0) {
        // Disabling is not held back, only waking. A component may be listed twice; the flags are
        // read afresh later, so the second entry does nothing.
        waitingToWake.insert(waitingToWake.end(), affected.begin(), affected.end());
        return;
    }
    for (Component* component : affected) {
        const SceneObject& object = component->Object();
        // `isEnabled` is not asked for: a switched-off component on an active object gets
        // `OnCreated` now and `OnEnable` once it is switched on. Separate loops let the whole
        // group be created before any of it is enabled.
        if (!component->isCreated && !component->isDying && !object.isDying && object.IsActiveInHierarchy()) {
            component->isCreated = true;
            Invoke(*component, &Component::OnCreated);
        }
    }
    for (Component* component : affected) {
        if (component->isCreated && !component->isRunning && ShouldRun(*component)) {
            component->isRunning = true;
            Invoke(*component, &Component::OnEnable);
        }
    }
}

void SceneGraph::Start() {
    // A Start may switch on a component that this pass has already gone by.
    for (bool hasStartedAny = true; std::exchange(hasStartedAny, false);) {
        for (std::size_t i = 0; i < components.size(); ++i) { // NOLINT(modernize-loop-convert): hooks append
            Component& component = *components[i];
            if (component.isRunning && !component.isStarted && !IsDoomed(component.Object())) {
                // Marked before the call, so a `Start` that throws is logged and not tried again.
                // The outer loop ends after a pass that started nothing.
                component.isStarted = hasStartedAny = true;
                Invoke(component, &Component::Start);
            }
        }
    }
}

void SceneGraph::CallEachRunning(void (Component::*hook)()) {
    for (std::size_t i = 0; i < components.size(); ++i) { // NOLINT(modernize-loop-convert): hooks append
        // A component enabled after this frame's `Start` pass is left out until it has been
        // started.
        if (components[i]->isRunning && components[i]->isStarted) {
            Invoke(*components[i], hook);
        }
    }
}

bool SceneGraph::IsDoomed(const SceneObject& object) const {
    return std::ranges::any_of(doomedObjects, [&](const SceneObject* doomed) { return object.IsWithin(*doomed); });
}

void SceneGraph::DestroyDoomed() {
    while (!doomedComponents.empty() || !doomedObjects.empty()) {
        // Each list is swapped out before it is walked, since teardown hooks may doom more; the
        // outer loop picks those up.
        for (Component* component : std::exchange(doomedComponents, {})) {
            DestroyNow(*component);
        }
        for (SceneObject* object : std::exchange(doomedObjects, {})) {
            DestroyNow(*object);
        }
    }
}

void SceneGraph::DestroyNow(SceneObject& object) {
    if (object.isDying) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is marked before the first hook, so no hook can wake a member again, and
    // destroying a member from within a hook returns at once.
    for (SceneObject* member : subtree) {
        member->isDying = true;
    }

    // Every handle stays good until the last hook has run, so a teardown may still talk to its neighbours.
    const auto inhabitants = object.Gather(Reach::SelfAndDescendants, SceneObject::Inactive::Include);
    for (Component* component : inhabitants) {
        TearDown(*component);
    }
    for (Component* component : inhabitants) {
        component->Expire();
    }
    for (SceneObject* member : subtree) {
        member->Expire();
    }
    object.Link(nullptr);
    hasDestroyed = true;
}

void SceneGraph::DestroyNow(Component& component) {
    if (component.isDying) {
        return;
    }
    TearDown(component);
    component.Expire();

    auto& siblings = component.Object().components;
    const auto owner = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    // The component leaves its object but stays in memory, because `components` and callers
    // further up may still hold plain pointers to it.
    detached.push_back(std::move(*owner));
    siblings.erase(owner);
    hasDestroyed = true;
}

void SceneGraph::DestroyAll() {
    // Never lowered again, so `Reconcile` returns before its waking loops from now on. Objects
    // that hooks create meanwhile are reached by the loop, as it reads the size each time.
    ++buildDepth;
    for (std::size_t i = 0; i < objects.size(); ++i) { // NOLINT(modernize-loop-convert): hooks append
        DestroyNow(objects[i]->Root());
    }
}

void SceneGraph::FreeDestroyed() {
    if (!std::exchange(hasDestroyed, false)) {
        return;
    }
    const auto isGone = [](const auto& pointer) { return !pointer || !pointer->Exists(); };
    // The plain pointers go first: `Exists` reads the object itself, so its memory must still be
    // there.
    std::erase_if(components, isGone);
    std::erase_if(doomedComponents, isGone);
    std::erase_if(doomedObjects, isGone);

    // Destructors run last, when the lists are whole again, since they too may reach into the scene.
    std::vector<std::unique_ptr<SceneObject>> destroyed;
    for (auto& object : objects) {
        if (!object->Exists()) {
            // Leaves a null behind, which `isGone` counts as gone in the erase below.
            destroyed.push_back(std::move(object));
        }
    }
    std::erase_if(objects, isGone);
    std::exchange(detached, {}).clear();
}

std::vector<SceneObject*> SceneGraph::SceneRoots(const std::optional<std::string>& scene) const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects) {
        if (!object->parent && !object->SurvivesSceneChanges && (!scene || object->scene == *scene)) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

bool SceneGraph::ShouldRun(const Component& component) {
    const SceneObject& object = component.Object();
    return component.isEnabled && !component.isDying && !object.isDying && object.IsActiveInHierarchy();
}

void SceneGraph::Invoke(Component& component, void (Component::*hook)()) {
    try {
        (component.*hook)();
    } catch (...) {
        Log::Exception(Failure::Current(), component.ToString());
    }
}

void SceneGraph::TearDown(Component& component) {
    // Set first, so a hook that destroys its own component does not start a second teardown.
    if (std::exchange(component.isDying, true)) {
        return;
    }
    component.StopRoutines();
    if (std::exchange(component.isRunning, false)) {
        Invoke(component, &Component::OnDisable);
    }
    // `OnTeardown` answers `OnCreated`, so a component that never woke gets neither.
    if (component.isCreated) {
        Invoke(component, &Component::OnTeardown);
    }
}

void SceneGraph::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& subtree) {
    subtree.push_back(&object);
    for (SceneObject* child : object.children) {
        CollectSubtree(*child, subtree);
    }
}

} // namespace Engine::Detail
