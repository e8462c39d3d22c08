/*
 * Keeps the tree of scene objects and reaches components through it. `Link` is where parent, child
 * lists and transforms change together, and `Gather` is the walk behind both messages and activity
 * changes. `SetActive` and `SetParent` hand the components concerned to `SceneGraph::Reconcile`
 * when the object's activity has changed. Dying objects refuse new parents, children and
 * components by throwing.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Errors.h"
#include "engine/core/detail/SceneGraph.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace Engine {

using Detail::SceneGraph;

void SceneObject::SetActive(bool active) {
    if (std::exchange(isActive, active) != active) {
        // The walk starts here whether or not this object is active, so switching off reaches its
        // components too. Children that are switched off themselves are skipped: their state does
        // not change.
        SceneGraph::Current().Reconcile(Gather(Reach::SelfAndDescendants, Inactive::Skip));
    }
}

void SceneObject::SetParent(Ref<SceneObject> newParent, Keep keep) {
    // A parent from its own subtree would close a loop, and walks such as `Gather` would never
    // end.
    if (isDying || (newParent && (newParent->isDying || newParent->IsWithin(*this)))) {
        throw InvalidOperationError(fmt::format("cannot give \"{}\" that parent", Name));
    }
    const bool wasActive = IsActiveInHierarchy();
    // Read before `Link` changes the parent, so that `Keep::World` can put them back.
    const Vec3 position = Transform.Position();
    const Quat rotation = Transform.Rotation();
    const Vec3 scale = Transform.Scale();

    Link(newParent.Get());
    if (keep == Keep::World) {
        Transform.SetPosition(position);
        Transform.SetRotation(rotation);
        Transform.SetScale(scale);
    }
    if (IsActiveInHierarchy() != wasActive) {
        SceneGraph::Current().Reconcile(Gather(Reach::SelfAndDescendants, Inactive::Skip));
    }
}

SceneObject& SceneObject::AddChild(std::string name) {
    if (isDying) {
        throw InvalidOperationError(fmt::format("cannot add a child to \"{}\", which is destroyed", Name));
    }
    SceneObject& child = SceneGraph::Current().Create(std::move(name));
    child.Link(this);
    return child;
}

SceneObject& SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw IndexOutOfRangeError(fmt::format("\"{}\" has no child {}", Name, index));
    }
    return *children[index];
}

Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "a/b" this finds "a", and the rest, "b", is sought below it. Only the first child of a
    // name is followed; without a slash `substr` yields the whole path.
    const auto child = std::ranges::find(children, path.substr(0, slash), &SceneObject::Name);
    if (child == children.end()) {
        return nullptr;
    }
    return slash == std::string_view::npos ? *child : (*child)->FindChild(path.substr(slash + 1));
}

bool SceneObject::Call(std::string_view name, Reach reach, const std::any& argument) {
    std::vector<Component*> audience = Gather(reach, Inactive::Skip);
    // `Gather` skips inactive descendants only; this object, or an ancestor of it, may be inactive
    // as well.
    std::erase_if(audience, [](const Component* component) { return !component->Object().IsActiveInHierarchy(); });

    bool wasReceived = false;
    for (Component* component : audience) {
        // `|=` does not stop at the first receiver, so the whole audience is asked.
        wasReceived |= component->Deliver(name, argument);
    }
    return wasReceived;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    if (isDying) {
        throw InvalidOperationError(fmt::format("cannot add a component to \"{}\", which is destroyed", Name));
    }
    Component& added = *components.emplace_back(std::move(component));
    added.object = this;
    SceneGraph::Current().Enrol(added);
    return added;
}

void SceneObject::Link(SceneObject* newParent) {
    if (parent != nullptr) {
        std::erase(parent->children, this);
    }
    parent = newParent;
    Transform.parent = parent ? &parent->Transform : nullptr;
    if (parent != nullptr) {
        parent->children.push_back(this);
    }
}

std::vector<Component*> SceneObject::Gather(Reach reach, Inactive descendants) const {
    std::vector<Component*> gathered;
    // Takes itself as `next`, since a lambda cannot call itself by name. An object's own
    // components come before those of its children or ancestors.
    const auto visit = [&](const auto& next, const SceneObject& object) -> void {
        for (const auto& component : object.components) {
            gathered.push_back(component.get());
        }
        if (reach == Reach::SelfAndAncestors && object.parent != nullptr) {
            next(next, *object.parent);
        } else if (reach == Reach::SelfAndDescendants) {
            for (const SceneObject* child : object.children) {
                if (child->isActive || descendants == Inactive::Include) {
                    next(next, *child);
                }
            }
        }
    };
    visit(visit, *this);
    return gathered;
}

void Destroy(Ref<SceneObject> object) {
    if (object) {
        SceneGraph::Current().Doom(*object);
    }
}

void DestroyNow(Ref<SceneObject> object) {
    if (object) {
        SceneGraph::Current().DestroyNow(*object);
    }
}

} // namespace Engine
