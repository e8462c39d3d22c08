#pragma once

#include "engine/core/Ref.h"
#include "kit/QxCallback.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

/// The message bus: components talk by message name, without knowing each other. Main thread only.
///
///     QxMessenger::AddListener<std::string>("toast", this, [this](std::string text) { Show(text); });
///     QxMessenger::Broadcast<std::string>("toast", "Saved.");
///
/// A listener hears only broadcasts with exactly its argument types, which is why both sides must spell them out.
/// Each listener gets its own copy of an argument, unless the type is given as a reference.
namespace QxMessenger {

namespace Detail {
void AddListenerInternal(std::string_view name, Engine::Ref<Engine::Referable> lifecycleObject, std::any listener);
void ForEachLiveListener(std::string_view name, const std::function<void(const std::any&)>& visit);
} // namespace Detail

/// The listener stays for as long as `lifecycleObject`, a scene object or a component, exists; there is no other way
/// to remove it.
template <class... Args>
void AddListener(std::string_view name, Engine::Ref<Engine::Referable> lifecycleObject,
                 std::type_identity_t<QxCallback<Args...>> listener) {
    Detail::AddListenerInternal(name, lifecycleObject, std::move(listener));
}

/// Calls the listeners in the order they were added, those added meanwhile included. A listener's failure ends the
/// broadcast and reaches the sender.
template <class... Args>
void Broadcast(std::string_view name, std::type_identity_t<Args>... args) {
    const auto call = [&](const std::any& listener) {
        if (const auto* callback = std::any_cast<QxCallback<Args...>>(&listener); callback && *callback) {
            (*callback)(args...);
        }
    };
    Detail::ForEachLiveListener(name, std::cref(call));
}

/// Sends every `source` message with these argument types on as `destination`.
template <class... Args>
void Link(std::string_view source, Engine::Ref<Engine::Referable> lifecycleObject, std::string destination) {
    AddListener<Args...>(source, lifecycleObject, [destination = std::move(destination)](Args... args) {
        Broadcast<Args...>(destination, std::forward<Args>(args)...);
    });
}

/// Removes every listener of every message.
void Cleanup();

} // namespace QxMessenger
