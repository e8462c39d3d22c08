/*
 * Searches, walks and edits a scene object's hierarchy. The downward searches, the visitor and the
 * layer change all run on one lazy walk, `EnumSceneObjectsDeep`, and the searches stop it at the
 * first match. Upward searches follow the parent links instead, until a field matches or the root
 * is passed.
 */
#include "kit/QxSceneObjectExtension.h"

#include "engine/core/Application.h"
#include "engine/graphics/Mesh.h"
#include "kit/QxTransformExtension.h"

#include <stdexcept>

namespace QxSceneObjectExtension {
namespace {

using Engine::SceneObject;

Engine::Walk<ObjectRef> WalkChildren(ObjectRef object) {
    // Read once, so a child added while this walk is under way is not visited.
    const int count = object->ChildCount();
    for (int i = 0; i < count; ++i) {
        co_yield ObjectRef(object->Child(i));
    }
}

// Goes depth first by starting a new deep walk for each child, which yields that child itself
// first. Root with children A and B, where A holds A1, gives Root, A, A1, B. The children are
// counted only after the object has been yielded, so those the caller adds to it at that point are
// included.
Engine::Walk<ObjectRef> WalkDeep(ObjectRef object, bool includesSelf) {
    if (includesSelf) {
        co_yield object;
    }
    for (const ObjectRef& child : EnumChilds(object)) {
        for (const ObjectRef& descendant : EnumSceneObjectsDeep(child)) {
            co_yield descendant;
        }
    }
}

ObjectRef FindDownwards(ObjectRef object, const auto& matches) {
    for (const ObjectRef& candidate : EnumSceneObjectsDeep(object)) {
        if (matches(*candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

// The member pointer lets one loop serve names and tags. Past the root the handle is empty, which
// is the result for no match; a missing object gives the same.
ObjectRef FindUpwards(ObjectRef object, std::string SceneObject::*field, std::string_view value) {
    while (object && (*object).*field != value) {
        object = object->Parent();
    }
    return object;
}

} // namespace

ObjectRef FindChildByNameDeep(ObjectRef object, std::string_view name) {
    return FindDownwards(object, [name](const SceneObject& candidate) { return candidate.Name == name; });
}

ObjectRef FindChildBySubstringInName(ObjectRef object, std::string_view text) {
    return FindDownwards(
        object, [text](const SceneObject& candidate) { return candidate.Name.find(text) != std::string::npos; });
}

ObjectRef FindParentByName(ObjectRef object, std::string_view name) {
    // The object is tested here because its parent is read before `FindUpwards` can check
    // anything.
    return object ? FindUpwards(object->Parent(), &SceneObject::Name, name) : nullptr;
}

bool HasParentWithName(ObjectRef object, std::string_view name) {
    return bool(FindUpwards(object, &SceneObject::Name, name));
}

bool IsChildOfParent(ObjectRef object, ObjectRef other) {
    return object->IsWithin(*other);
}

bool CompareTagUpwards(ObjectRef object, std::string_view tag) {
    return bool(FindUpwards(object, &SceneObject::Tag, tag));
}

std::string PrintPathToRoot(ObjectRef object) {
    if (!object) {
        return {};
    }
    const std::string name = object->Name.empty() ? "?" : object->Name;
    // The parent's path is built first, by recursion as deep as the hierarchy. An unnamed object
    // between Root and Gun gives "Root.?.Gun".
    return object->Parent() ? PrintPathToRoot(object->Parent()) + "." + name : name;
}

Engine::Vec3 GetAABBMeshCenter(ObjectRef object) {
    const auto filter = object->GetComponent<Engine::MeshFilter>();
    if (!filter) {
        throw std::runtime_error("there is no mesh to calculate center");
    }
    // Only the centre of the mesh's local bounds is transformed. On a rotated object it can differ
    // from the centre of a world-aligned box around the mesh.
    return object->Transform.TransformPoint(filter->Mesh.CalculateBounds().Center());
}

Engine::Sequence<ObjectRef> EnumSceneObjectsDeep(ObjectRef object) {
    return {WalkDeep, object, true};
}

Engine::Sequence<ObjectRef> EnumChildsDeep(ObjectRef object) {
    return {WalkDeep, object, false};
}

Engine::Sequence<ObjectRef> EnumChilds(ObjectRef object) {
    return {WalkChildren, object};
}

void VisitSceneObjectsDeep(ObjectRef object, const std::function<void(SceneObject&)>& visit) {
    for (const ObjectRef& member : EnumSceneObjectsDeep(object)) {
        visit(*member);
    }
}

void RemoveAllChildren(ObjectRef object) {
    // Counting down keeps the indexes still to come valid, whether or not a child leaves the list
    // at once.
    for (int i = object->ChildCount() - 1; i >= 0; --i) {
        Destroy(object->Child(i));
    }
}

void DestroyChildWithName(ObjectRef object, std::string_view path) {
    if (Engine::Application().IsEditor) {
        DestroyNow(object->FindChild(path));
    } else {
        Destroy(object->FindChild(path));
    }
}

ObjectRef CreateChild(ObjectRef object, std::string name) {
    return object->AddChild(std::move(name));
}

ObjectRef GetOrCreateChild(ObjectRef object, std::string path, const std::function<void(SceneObject&)>& onCreated) {
    if (const ObjectRef present = object->FindChild(path)) {
        return present;
    }
    const ObjectRef child = CreateChild(object, std::move(path));
    // The callback is empty by default, and calling an empty `std::function` throws.
    if (onCreated) {
        onCreated(*child);
    }
    return child;
}

void ResetTransformLocal(ObjectRef object) {
    QxTransformExtension::ResetTransformLocal(object->Transform);
}

void SetLayerRecursively(ObjectRef object, int layer) {
    // The walk dereferences its object, so a missing one has to be stopped here.
    if (object) {
        VisitSceneObjectsDeep(object, [layer](SceneObject& member) { member.Layer = layer; });
    }
}

} // namespace QxSceneObjectExtension
