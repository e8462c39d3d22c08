#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Marks for tools that list or save a scene; the game treats a marked object like any other.
enum class HideFlags { None = 0, DontSave = 52, HideAndDontSave = 61 };

/// Which placement survives a change of parent.
enum class Keep { Local, World };

/// Whom a call by name goes to.
enum class Reach { Self, SelfAndDescendants, SelfAndAncestors };

/// A node of the scene, and the owner of its components. Made by `Scene::Create` or `AddChild`.
///
/// A plain reference to an object or component is good until the frame ends; keep a `Ref` for longer. The lists
/// handed out are copies, so they may be walked while the scene changes.
class SceneObject final : public Referable {
public:
    std::string Name;
    std::string Tag;
    int Layer = 0;
    HideFlags Flags = HideFlags::None;
    /// Keeps a root object, with all below it, when its scene goes.
    bool SurvivesSceneChanges = false;
    Engine::Transform Transform;

    /// The object's own switch, whatever its ancestors' say.
    bool IsActive() const { return isActive; }
    bool IsActiveInHierarchy() const { return isActive && (parent == nullptr || parent->IsActiveInHierarchy()); }
    /// The hooks that follow from the change run at once.
    void SetActive(bool active);

    Ref<SceneObject> Parent() const { return parent; }
    SceneObject& Root() { return parent ? parent->Root() : *this; }
    /// Whether this is `other` or lies anywhere below it.
    bool IsWithin(const SceneObject& other) const { return this == &other || (parent && parent->IsWithin(other)); }
    /// Makes this the last child of `newParent`, or a root without one.
    void SetParent(Ref<SceneObject> newParent, Keep keep = Keep::Local);

    SceneObject& AddChild(std::string name);
    int ChildCount() const { return static_cast<int>(children.size()); }
    SceneObject& Child(int index) const;
    std::vector<Ref<SceneObject>> Children() const { return {children.begin(), children.end()}; }
    /// A child by name, or a descendant by a path such as "Header/Title".
    Ref<SceneObject> FindChild(std::string_view path) const;

    /// On an active object the component wakes at once, unless a scene or template is being built.
    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    /// The first component that is a `T`, if any.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    /// Looks at this object first, then at each ancestor.
    template <class T>
    Ref<T> GetComponentInParent() const {
        const Ref<T> own = GetComponent<T>();
        return own || !parent ? own : parent->GetComponentInParent<T>();
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return Select<T>(Gather(Reach::Self, Inactive::Include));
    }

    /// Those of this object and of its active descendants, parents before children.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren() const {
        return Select<T>(Gather(Reach::SelfAndDescendants, Inactive::Skip));
    }

    /// Calls what components have registered under `name` with `Component::Receive`, and tells whether any had.
    /// It reaches disabled components too, but only on objects that are active when the call begins.
    bool Call(std::string_view name, Reach reach = Reach::Self, const std::any& argument = {});

private:
    friend class Detail::SceneGraph;

    enum class Inactive { Include, Skip };

    SceneObject(std::string name, std::string scene) : Name(std::move(name)), scene(std::move(scene)) {}

    Component& Attach(std::unique_ptr<Component> component);
    void Link(SceneObject* newParent);
    std::vector<Component*> Gather(Reach reach, Inactive descendants) const;

    template <class T>
    static std::vector<Ref<T>> Select(const std::vector<Component*>& candidates) {
        std::vector<Ref<T>> matches;
        for (Component* candidate : candidates) {
            if (auto* match = dynamic_cast<T*>(candidate)) {
                matches.emplace_back(match);
            }
        }
        return matches;
    }

    std::string scene;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    bool isActive = true;
    /// From the start of its destruction on, an object takes no new parent, child or component.
    bool isDying = false;
};

/// Destroys the object and all below it at the end of the frame. Until then it exists, but none of its components
/// starts any more. An empty or dead handle is ignored.
void Destroy(Ref<SceneObject> object);

/// Runs the last hooks and kills every `Ref` at once. Safe from anywhere, the object's own hooks included.
void DestroyNow(Ref<SceneObject> object);

} // namespace Engine
