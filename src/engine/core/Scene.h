#pragma once

#include "engine/core/SceneObject.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// A recipe for scene objects. `Build` is handed a fresh object called `Name` and furnishes it.
struct Template {
    std::string Name;
    std::function<void(SceneObject&)> Build;
};

/// The objects of all loaded scenes.
///
/// While a scene or template is being built no hook runs, so every field is set and every neighbour is there by the
/// time of the first `OnCreated`. If the builder fails, what it made is destroyed and the failure passed on.
namespace Scene {

inline constexpr const char* DefaultObjectName = "New Object";

/// A new, active root object. It belongs to the scene being built, or else to the one last given to `Load`.
SceneObject& Create(std::string name = DefaultObjectName);

SceneObject& Instantiate(const Template& recipe, Ref<SceneObject> parent = nullptr);

/// Makes a scene known by name. `build` makes its objects with `Create`.
void Register(std::string name, std::function<void()> build);

/// An `ArgumentError` unless a scene of this name is known.
void CheckKnown(const std::string& name);

/// Destroys every loaded scene at once, then builds this one.
void Load(const std::string& name);

/// Builds the scene beside those already loaded.
void LoadAdditive(const std::string& name);

/// Destroys the scene's objects at the end of the frame.
void Unload(const std::string& name);

/// The root objects of a loaded scene, those on their way out left out.
std::vector<Ref<SceneObject>> Roots(const std::string& name);

/// The components of all active objects, enabled or not, in the order they were added.
std::vector<Ref<Component>> ActiveComponents();

/// How many objects and components live in all loaded scenes, active or not; those destroyed in this frame are left
/// out. For finding leaks.
struct Population {
    std::size_t Objects = 0;
    std::size_t Components = 0;
};
Population Count();

/// The first `T` on an active object. Searches everything: keep the result rather than asking every frame.
template <class T>
Ref<T> Find() {
    for (const Ref<Component>& component : ActiveComponents()) {
        if (auto* match = dynamic_cast<T*>(component.Get())) {
            return match;
        }
    }
    return nullptr;
}

/// The first active object with this tag.
Ref<SceneObject> FindWithTag(std::string_view tag);

} // namespace Scene
} // namespace Engine
