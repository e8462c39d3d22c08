#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>

/// Searches, walks and edits of the hierarchy. Names are compared exactly; "deep" means the object's whole subtree,
/// inactive objects included, parents before children and children in order.
namespace QxSceneObjectExtension {

using ObjectRef = Engine::Ref<Engine::SceneObject>;

/// These two test the object itself first.
ObjectRef FindChildByNameDeep(ObjectRef object, std::string_view name);
ObjectRef FindChildBySubstringInName(ObjectRef object, std::string_view text);

/// Tests the ancestors only. The object may be missing.
ObjectRef FindParentByName(ObjectRef object, std::string_view name);

/// These three count the object as one of its own ancestors.
bool HasParentWithName(ObjectRef object, std::string_view name);
bool IsChildOfParent(ObjectRef object, ObjectRef other);
bool CompareTagUpwards(ObjectRef object, std::string_view tag);

/// "Root.Child.Object", with "?" for an empty name; empty for a missing object.
std::string PrintPathToRoot(ObjectRef object);

/// The centre of the mesh's bounds, in world space. Raises without a mesh.
Engine::Vec3 GetAABBMeshCenter(ObjectRef object);

/// A walk counts an object's children when it gets to them, and raises if there are fewer by the time it needs them.
Engine::Sequence<ObjectRef> EnumSceneObjectsDeep(ObjectRef object);
Engine::Sequence<ObjectRef> EnumChildsDeep(ObjectRef object);
Engine::Sequence<ObjectRef> EnumChilds(ObjectRef object);

void VisitSceneObjectsDeep(ObjectRef object, const std::function<void(Engine::SceneObject&)>& visit);

namespace Detail {

template <class T>
Engine::Walk<Engine::Ref<T>> WalkComponentsDeep(ObjectRef root) {
    if (!root) {
        co_return;
    }
    for (const ObjectRef& object : EnumSceneObjectsDeep(root)) {
        for (const Engine::Ref<T>& component : object->GetComponents<T>()) {
            if (component) {
                co_yield component;
            }
        }
    }
}

} // namespace Detail

/// The object may be missing.
template <class T>
Engine::Sequence<Engine::Ref<T>> EnumComponentsDeep(ObjectRef object) {
    return {Detail::WalkComponentsDeep<T>, object};
}

template <class T>
void VisitComponentsDeep(ObjectRef object, const std::function<void(T&)>& visit) {
    for (const Engine::Ref<T>& component : EnumComponentsDeep<T>(object)) {
        visit(*component);
    }
}

/// Visits only the first `T` of each child.
template <class T>
void VisitComponentsInDirectChildren(ObjectRef object, const std::function<void(T&)>& visit) {
    for (const ObjectRef& child : EnumChilds(object)) {
        if (const Engine::Ref<T> component = child->GetComponent<T>()) {
            visit(*component);
        }
    }
}

template <class T>
Engine::Ref<T> EnsureComponent(ObjectRef object) {
    const Engine::Ref<T> present = object->GetComponent<T>();
    return present ? present : Engine::Ref<T>(object->AddComponent<T>());
}

/// The first `T`, at the end of the frame like all that is removed here.
template <class T>
void RemoveComponent(ObjectRef object) {
    Destroy(object->GetComponent<T>());
}

/// From the object and its active descendants.
template <class T>
void RemoveAllComponentsOfType(ObjectRef object) {
    for (const Engine::Ref<T>& component : object->GetComponentsInChildren<T>()) {
        Destroy(component);
    }
}

/// The last child first.
void RemoveAllChildren(ObjectRef object);

/// By name or path. In the developer's mode it is destroyed at once.
void DestroyChildWithName(ObjectRef object, std::string_view path);

ObjectRef CreateChild(ObjectRef object, std::string name);

/// `onCreated` is called only for a child that had to be made.
ObjectRef GetOrCreateChild(ObjectRef object, std::string path,
                           const std::function<void(Engine::SceneObject&)>& onCreated = {});

void ResetTransformLocal(ObjectRef object);

/// The object may be missing.
void SetLayerRecursively(ObjectRef object, int layer);

} // namespace QxSceneObjectExtension
