#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "kit/QxQueue.h"

#include <deque>
#include <functional>
#include <string>

/// Keeps deactivated scene objects in named groups and hands them out again in place of new ones.
///
/// An object is called by name with "OnDeposit" just before it is put away, and with "OnRestart" once it is active
/// again; a new one gets neither. `reparent` moves a deposited object under the recycler's own.
class QxObjectRecycler : public Engine::Component {
public:
    using ObjectRef = Engine::Ref<Engine::SceneObject>;
    using Factory = std::function<ObjectRef()>;

    struct Group {
        std::string Name;
        QxQueue<ObjectRef> Objects;
    };

    /// The recycler created last, of those that are not marked `IsNotSingleton`.
    static inline Engine::Ref<QxObjectRecycler> Instance;

    bool IsNotSingleton = false;
    /// In the order of first use.
    std::deque<Group> _cachedObjects;

    /// The group's longest-deposited object, where it was left, or else a new one. A template's name is its group
    /// unless another is given.
    ObjectRef GetObject(const std::string& group, const Factory& factory);
    ObjectRef GetObject(const std::string& group, const Engine::Template& recipe);
    ObjectRef GetObject(const Engine::Template& recipe) { return GetObject(recipe.Name, recipe); }

    /// The same, placed in world space.
    ObjectRef GetObjectAt(const std::string& group, Engine::Vec3 position, Engine::Quat rotation,
                          const Factory& factory);
    ObjectRef GetObjectAt(const std::string& group, Engine::Vec3 position, Engine::Quat rotation,
                          const Engine::Template& recipe);
    ObjectRef GetObjectAt(Engine::Vec3 position, Engine::Quat rotation, const Engine::Template& recipe);

    /// Raises for an object that no recycler handed out; does nothing for one that is deposited already.
    void DepositObject(const std::string& group, ObjectRef object, bool reparent);

    /// Back to the recycler and group that it came from.
    static void DepositObject(ObjectRef object, bool reparent);
    static void DepositObject(ObjectRef object, float delay, bool reparent);

    /// Deposits the direct children, with or without moving them under the recycler. A child that did not come from
    /// a recycler is passed over, as is one whose deposit does nothing.
    static void DepositAllChilds(ObjectRef object, bool reparent);

    /// Deposits the object and its active descendants, as far as they are recycled objects.
    static void DespositAllChilds(ObjectRef object, bool reparent);

    /// Oldest deposit first. An object destroyed since shows as a dead handle.
    Engine::Sequence<ObjectRef> EnumAllByGroup(std::string group);
    Engine::Sequence<ObjectRef> EnumAll();

private:
    void OnCreated() override;

    QxQueue<ObjectRef>& GetQueueByGroup(const std::string& group);
    ObjectRef PopObjectFromQueueByGroup(const std::string& group);

    static Engine::Walk<ObjectRef> WalkGroup(Engine::Ref<QxObjectRecycler> self, std::string group);
    static Engine::Walk<ObjectRef> WalkAll(Engine::Ref<QxObjectRecycler> self);
};

/// What a recycled object knows of its way back.
class QxObjectRecyclerDepositMe : public Engine::Component {
public:
    Engine::Ref<QxObjectRecycler> Recycler;
    std::string RecyclerGroup;
    bool RootRecyclerOnDeposit = false;
    bool IsDeposited = false;

    QxObjectRecyclerDepositMe();

    /// Does nothing without a recycler.
    void Deposit();
    void Deposit(float delay);
    void OnDepositAllChilds(bool reparent);
};
