#pragma once

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

/// Offers the components of other objects to lookups that pass through this one.
class QxDIContainer : public Engine::Component {
public:
    /// Each must exist. Only these objects are searched, not their children.
    std::vector<Engine::Ref<Engine::SceneObject>> References;
};

/// Finds the component that another depends on, by type: on the requester's object, among the references of a
/// `QxDIContainer` there, likewise on each ancestor, and at last anywhere in the scene.
namespace QxDIResolve {

/// Raises when there is no `T`.
template <class T>
Engine::Ref<T> Get(Engine::Ref<Engine::Component> requester) {
    for (Engine::Ref<Engine::SceneObject> node = requester ? &requester->Object() : nullptr; node;
         node = node->Parent()) {
        if (const auto own = node->GetComponent<T>()) {
            return own;
        }
        if (const auto container = node->GetComponent<QxDIContainer>()) {
            for (const auto& reference : container->References) {
                if (const auto offered = reference->GetComponent<T>()) {
                    return offered;
                }
            }
        }
    }
    if (const auto anywhere = Engine::Scene::Find<T>()) {
        return anywhere;
    }
    throw std::runtime_error(fmt::format("could not resolve dependency {1} on {0}",
                                         requester ? requester->ToString() : "null", Engine::TypeName(typeid(T))));
}

/// `Get` into a slot that is empty or dead.
template <class T>
void Fill(Engine::Ref<Engine::Component> requester, Engine::Ref<T>& slot) {
    if (!slot) {
        slot = Get<T>(requester);
    }
}

/// Like `Fill`, but a failure just leaves the slot as it was.
template <class T>
void TryToFill(Engine::Ref<Engine::Component> requester, Engine::Ref<T>& slot) {
    try {
        Fill(requester, slot);
    } catch (const std::exception&) {
    }
}

namespace Detail {

template <class T>
Engine::Routine CoWaitForResult(Engine::Ref<Engine::Component> requester,
                                std::function<void(Engine::Ref<T>)> callback) {
    constexpr int TriesPerWarning = 600;
    Engine::Ref<T> slot;
    for (int tries = 1; TryToFill(requester, slot), !slot; ++tries) {
        if (tries % TriesPerWarning == 0) {
            Engine::Log::Warning("still waiting for dependency {1} in {0}", requester->ToString(),
                                 Engine::TypeName(typeid(T)));
        }
        co_yield Engine::NextFrame{};
    }
    callback(slot);
}

} // namespace Detail

/// Fills the slot if it can. Otherwise the slot is left alone, and a routine of the requester tries once a frame and
/// hands what it finds to `callback`.
template <class T>
void TryToFillNowOrLater(Engine::Ref<Engine::Component> requester, Engine::Ref<T>& slot,
                         std::type_identity_t<std::function<void(Engine::Ref<T>)>> callback) {
    TryToFill(requester, slot);
    if (!slot && requester) {
        requester->StartRoutine(Detail::CoWaitForResult<T>(requester, std::move(callback)));
    }
}

} // namespace QxDIResolve

namespace QxDIExtensions {

template <class T>
Engine::Ref<T> DIResolve(Engine::Component& requester) {
    return QxDIResolve::Get<T>(requester);
}

/// Overwrites the slot, filled or not.
template <class T>
void DIResolve(Engine::Component& requester, Engine::Ref<T>& slot) {
    slot = QxDIResolve::Get<T>(requester);
}

} // namespace QxDIExtensions
