/*
 * Hands out scene objects by group and takes them back, reusing a deposited one before a factory
 * is asked for another. `GetObject` pops a live object from the group's queue, or makes one and
 * attaches a ticket component that records the recycler and the group. A deposit by object alone
 * goes through that ticket, which calls its recycler back with the stored group. Delayed deposits
 * and the hierarchy message end in the same ticket call. The ticket's `IsDeposited` is shared
 * state: depositing sets it, popping clears it.
 */
#include "kit/QxObjectRecycler.h"

#include "engine/core/Errors.h"
#include "kit/QxInvoke.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

using Engine::Quat;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Template;
using Engine::Vec3;

namespace {

QxObjectRecyclerDepositMe& TicketOf(const SceneObject& object) {
    const auto ticket = object.GetComponent<QxObjectRecyclerDepositMe>();
    if (!ticket) {
        throw Engine::InvalidOperationError(fmt::format("\"{}\" did not come from a recycler", object.Name));
    }
    return *ticket;
}

// For a reused object this runs after `GetObject` has activated it and called "OnRestart", so that
// handler still sees the place where the object was left.
Ref<SceneObject> Placed(Ref<SceneObject> object, Vec3 position, Quat rotation) {
    object->Transform.SetPosition(position);
    object->Transform.SetRotation(rotation);
    return object;
}

} // namespace

void QxObjectRecycler::OnCreated() {
    if (!IsNotSingleton) {
        Instance = this;
    }
}

Ref<SceneObject> QxObjectRecycler::GetObject(const std::string& group, const Factory& factory) {
    if (const ObjectRef reused = PopObjectFromQueueByGroup(group)) {
        reused->SetActive(true);
        reused->Call("OnRestart");
        return reused;
    }
    const ObjectRef made = factory();
    // An object that already carries a ticket, for instance because the factory took it from
    // another recycler, keeps it and so goes back there.
    if (!made->GetComponent<QxObjectRecyclerDepositMe>()) {
        auto& ticket = made->AddComponent<QxObjectRecyclerDepositMe>();
        ticket.Recycler = this;
        ticket.RecyclerGroup = group;
    }
    return made;
}

Ref<SceneObject> QxObjectRecycler::GetObject(const std::string& group, const Template& recipe) {
    return GetObject(group, [&] { return ObjectRef(Engine::Scene::Instantiate(recipe)); });
}

Ref<SceneObject> QxObjectRecycler::GetObjectAt(const std::string& group, Vec3 position, Quat rotation,
                                               const Factory& factory) {
    return Placed(GetObject(group, factory), position, rotation);
}

Ref<SceneObject> QxObjectRecycler::GetObjectAt(const std::string& group, Vec3 position, Quat rotation,
                                               const Template& recipe) {
    return Placed(GetObject(group, recipe), position, rotation);
}

Ref<SceneObject> QxObjectRecycler::GetObjectAt(Vec3 position, Quat rotation, const Template& recipe) {
    return Placed(GetObject(recipe), position, rotation);
}

void QxObjectRecycler::DepositObject(const std::string& group, ObjectRef object, bool reparent) {
    SceneObject& deposited = *object;
    // The flag is set before "OnDeposit" is called, so a handler that deposits the same object
    // again returns here and does not enqueue it twice.
    if (std::exchange(TicketOf(deposited).IsDeposited, true)) {
        return;
    }
    deposited.Call("OnDeposit");
    deposited.SetActive(false);
    GetQueueByGroup(group).Enqueue(object);
    // The handle is tested again because code run by "OnDeposit" may have destroyed the object.
    if (reparent && object) {
        deposited.SetParent(Object(), Engine::Keep::World);
    }
}

void QxObjectRecycler::DepositObject(ObjectRef object, bool reparent) {
    QxObjectRecyclerDepositMe& ticket = TicketOf(*object);
    ticket.RootRecyclerOnDeposit = reparent;
    ticket.Deposit();
}

void QxObjectRecycler::DepositObject(ObjectRef object, float delay, bool reparent) {
    QxObjectRecyclerDepositMe& ticket = TicketOf(*object);
    // Stored now but read when the delay ends, so another deposit call for this object in the
    // meantime decides for both.
    ticket.RootRecyclerOnDeposit = reparent;
    ticket.Deposit(delay);
}

void QxObjectRecycler::DepositAllChilds(ObjectRef object, bool reparent) {
    for (const ObjectRef& child : object->Children()) {
        // `DepositObject` raises for an object without a ticket, so such children are filtered out
        // first.
        if (child && child->GetComponent<QxObjectRecyclerDepositMe>()) {
            DepositObject(child, reparent);
        }
    }
}

void QxObjectRecycler::DespositAllChilds(ObjectRef object, bool reparent) {
    // Each ticket registers for this message in its constructor and deposits its own object on
    // receipt.
    object->Call("OnDepositAllChilds", Engine::Reach::SelfAndDescendants, reparent);
}

Engine::Sequence<Ref<SceneObject>> QxObjectRecycler::EnumAllByGroup(std::string group) {
    return {WalkGroup, Ref(this), std::move(group)};
}

Engine::Sequence<Ref<SceneObject>> QxObjectRecycler::EnumAll() {
    return {WalkAll, Ref(this)};
}

// A lookup creates the group if it is new, even when it comes from a walk. References to the other
// queues stay valid then, because a deque does not move its elements when it grows at the end.
QxQueue<Ref<SceneObject>>& QxObjectRecycler::GetQueueByGroup(const std::string& group) {
    const auto known = std::ranges::find(_cachedObjects, group, &Group::Name);
    return (known != _cachedObjects.end() ? *known : _cachedObjects.emplace_back(Group{group})).Objects;
}

Ref<SceneObject> QxObjectRecycler::PopObjectFromQueueByGroup(const std::string& group) {
    // Objects destroyed while deposited leave dead handles, which are dropped here. With dead,
    // dead, A in the queue, three are dequeued and A is returned.
    for (auto& queue = GetQueueByGroup(group); queue.Count() > 0;) {
        if (const ObjectRef object = queue.Dequeue()) {
            // Without this the object's next deposit would be taken for a repeat and ignored.
            TicketOf(*object).IsDeposited = false;
            return object;
        }
    }
    return nullptr;
}

// The arguments are taken by value so that they live in the coroutine as long as the walk does.
// Queue and count are looked up at each step, so objects deposited meanwhile are visited too.
// Indexes count from the head, so the walk is exact only while nothing is taken from the group.
Engine::Walk<Ref<SceneObject>> QxObjectRecycler::WalkGroup(Ref<QxObjectRecycler> self, std::string group) {
    for (int i = 0; i < self->GetQueueByGroup(group).Count(); ++i) {
        co_yield self->GetQueueByGroup(group)[i];
    }
}

Engine::Walk<Ref<SceneObject>> QxObjectRecycler::WalkAll(Ref<QxObjectRecycler> self) {
    // An index survives a group being added during the walk, whereas a deque's iterators would
    // not.
    for (std::size_t i = 0; i < self->_cachedObjects.size(); ++i) { // NOLINT(modernize-loop-convert): it may grow
        for (const ObjectRef& object : self->EnumAllByGroup(self->_cachedObjects[i].Name)) {
            co_yield object;
        }
    }
}

QxObjectRecyclerDepositMe::QxObjectRecyclerDepositMe() {
    Receive<bool>("OnDepositAllChilds", [this](bool reparent) { OnDepositAllChilds(reparent); });
}

void QxObjectRecyclerDepositMe::Deposit() {
    if (Recycler) {
        Recycler->DepositObject(RecyclerGroup, Object(), RootRecyclerOnDeposit);
    }
}

void QxObjectRecyclerDepositMe::Deposit(float delay) {
    // Holds a handle instead of `this`, since the component may be gone when the delay ends.
    const auto deposit = [self = Ref(this)] {
        if (self) {
            self->Deposit();
        }
    };
    QxInvoke::Later(Object(), deposit, delay);
}

void QxObjectRecyclerDepositMe::OnDepositAllChilds(bool reparent) {
    RootRecyclerOnDeposit = reparent;
    Deposit();
}
