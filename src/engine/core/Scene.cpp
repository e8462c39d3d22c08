/*
 * Builds, loads and searches scenes on top of the current `SceneGraph`, with builders looked up by
 * name in `SceneCatalogue`. Both ways of loading end in `SceneGraph::Build`, under the scene's
 * name. Destroyed objects can remain in the graph's lists for a while, so the searches and counts
 * test `Exists`, and `Roots` leaves out the doomed ones.
 */
#include "engine/core/Scene.h"

#include "engine/core/Errors.h"
#include "engine/core/detail/SceneCatalogue.h"
#include "engine/core/detail/SceneGraph.h"

#include <fmt/core.h>

namespace Engine {

using Detail::SceneCatalogue;
using Detail::SceneGraph;

namespace {

std::function<void()> BuilderOf(const std::string& name) {
    const auto& builders = SceneCatalogue::Current().Builders;
    const auto found = builders.find(name);
    if (found == builders.end()) {
        throw ArgumentError(fmt::format("there is no scene \"{}\"", name));
    }
    // A copy, so the builder being run survives a `Register` of the same name.
    return found->second;
}

} // namespace

void Scene::CheckKnown(const std::string& name) {
    BuilderOf(name);
}

SceneObject& Scene::Create(std::string name) {
    return SceneGraph::Current().Create(std::move(name));
}

SceneObject& Scene::Instantiate(const Template& recipe, Ref<SceneObject> parent) {
    SceneGraph& graph = SceneGraph::Current();
    SceneObject* object = nullptr;
    graph.Build(graph.CurrentScene, [&] {
        // An empty or dead parent makes a root; a recipe without a `Build` leaves the object bare.
        object = parent ? &parent->AddChild(recipe.Name) : &graph.Create(recipe.Name);
        if (recipe.Build) {
            recipe.Build(*object);
        }
    });
    return *object;
}

void Scene::Register(std::string name, std::function<void()> build) {
    // A second scene of the same name replaces the first one's builder.
    SceneCatalogue::Current().Builders[std::move(name)] = std::move(build);
}

void Scene::Load(const std::string& name) {
    // Looked up first, so an unknown name throws before anything is destroyed.
    const auto build = BuilderOf(name);
    SceneGraph& graph = SceneGraph::Current();
    for (SceneObject* root : graph.SceneRoots()) {
        graph.DestroyNow(*root);
    }
    graph.CurrentScene = name;
    graph.Build(name, build);
}

void Scene::LoadAdditive(const std::string& name) {
    const auto build = BuilderOf(name);
    SceneGraph& graph = SceneGraph::Current();
    // A copy that is still on its way out would make the new one's singletons take themselves for duplicates.
    for (SceneObject* root : graph.SceneRoots(name)) {
        // A copy that is not doomed stays, and the new one is built beside it.
        if (graph.IsDoomed(*root)) {
            graph.DestroyNow(*root);
        }
    }
    graph.Build(name, build);
}

void Scene::Unload(const std::string& name) {
    SceneGraph& graph = SceneGraph::Current();
    for (SceneObject* root : graph.SceneRoots(name)) {
        // Only marked here; `DestroyDoomed` in `Runtime::Frame` carries it out, and until then
        // `Roots` skips it.
        graph.Doom(*root);
    }
}

std::vector<Ref<SceneObject>> Scene::Roots(const std::string& name) {
    const SceneGraph& graph = SceneGraph::Current();
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : graph.SceneRoots(name)) {
        if (!graph.IsDoomed(*root)) {
            roots.emplace_back(root);
        }
    }
    return roots;
}

std::vector<Ref<Component>> Scene::ActiveComponents() {
    std::vector<Ref<Component>> active;
    for (Component* component : SceneGraph::Current().Components()) {
        // `Exists` comes first, so `Object` is asked only of live components.
        if (component->Exists() && component->Object().IsActiveInHierarchy()) {
            active.emplace_back(component);
        }
    }
    return active;
}

Scene::Population Scene::Count() {
    const SceneGraph& graph = SceneGraph::Current();
    Population population;
    for (const auto& object : graph.Objects()) {
        population.Objects += object->Exists() ? 1 : 0;
    }
    for (const Component* component : graph.Components()) {
        population.Components += component->Exists() ? 1 : 0;
    }
    return population;
}

Ref<SceneObject> Scene::FindWithTag(std::string_view tag) {
    for (const auto& object : SceneGraph::Current().Objects()) {
        if (object->Tag == tag && object->Exists() && object->IsActiveInHierarchy()) {
            return *object;
        }
    }
    return nullptr;
}

} // namespace Engine
