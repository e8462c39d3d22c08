/*
 * Carries out what other code asks of a component: switching it, starting its routines, calling it
 * by name and destroying it. The work of scheduling goes to the current SceneGraph and
 * RoutineRunner, while the flags kept here decide whether a request is passed on. Both forms of
 * Receive fill one list through AddReceiver, and Deliver searches it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/detail/RoutineRunner.h"
#include "engine/core/detail/SceneGraph.h"

#include <algorithm>

namespace Engine {

SceneObject& Component::Object() const {
    if (object == nullptr) {
        throw InvalidOperationError("the component has not been added to an object");
    }
    return *object;
}

void Component::SetEnabled(bool enabled) {
    // The flag is stored before the graph reconciles, so the graph sees the new value. Before the
    // component has an object, only the flag changes.
    if (std::exchange(isEnabled, enabled) != enabled && object != nullptr) {
        Detail::SceneGraph::Current().Reconcile({this});
    }
}

void Component::StartRoutine(Routine routine) {
    // This comes first so that a routine started during destruction is dropped quietly, without
    // the error below.
    if (isDying) {
        return;
    }
    if (!Object().IsActiveInHierarchy()) {
        Log::Error("cannot start a routine on {}, which is inactive", ToString());
        return;
    }
    Detail::RoutineRunner::Current().Start(*this, std::move(routine));
}

std::string Component::ToString() const {
    return fmt::format("{} ({})", Object().Name, TypeName(typeid(*this)));
}

void Component::Receive(std::string name, std::function<void()> handler) {
    AddReceiver(
        std::move(name), [handler = std::move(handler)](const std::any&) { handler(); }, nullptr);
}

void Component::AddReceiver(std::string name, std::function<void(const std::any&)> handler,
                            const std::type_info* argumentType) {
    receivers.push_back({std::move(name), std::move(handler), argumentType});
}

bool Component::Deliver(std::string_view name, const std::any& argument) {
    // The first match in order of registration takes the call alone. A receiver without an
    // argument type matches any argument; otherwise the type must be exact, so one for int does
    // not get a long.
    const auto receiver = std::ranges::find_if(receivers, [&](const Receiver& candidate) {
        return candidate.Name == name && (!candidate.ArgumentType || *candidate.ArgumentType == argument.type());
    });
    if (receiver == receivers.end() || !isCreated || isDying) {
        return false;
    }
    // A copy, since the handler may add receivers.
    Log::Guard([&argument, handler = receiver->Handler] { handler(argument); });
    return true;
}

void Destroy(Ref<Component> component) {
    if (component) {
        Detail::SceneGraph::Current().Doom(*component);
    }
}

} // namespace Engine
