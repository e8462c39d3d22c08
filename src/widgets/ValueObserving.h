#pragma once

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ObservingDetail {

/// The observers of an observable, in the order they came, under the ids that they were given.
template <class Action>
class Observers {
public:
    /// An observer tied to a scene object is called only while that object exists, and goes once it has gone.
    std::string Add(Action action, std::optional<Engine::Ref<Engine::SceneObject>> scope = std::nullopt) {
        std::string id = Engine::Random::Guid();
        entries.push_back({.Id = id,
                           .action = std::move(action),
                           .isScoped = scope.has_value(),
                           .sceneObjectScope = scope.value_or(nullptr)});
        return id;
    }

    void Remove(const std::string& id) {
        std::erase_if(entries, [&](const ScopedAction& entry) { return entry.Id == id; });
    }

    const Action& Last() const { return entries.back().action; }

    /// Calls those there when it begins, even one that a call removes; one that a call adds hears the next time.
    /// `call` reads what to hand over at each call, since an observer may change it.
    template <class Call>
    void Notify(const Call& call) {
        const std::vector<ScopedAction> snapshot = entries;
        bool isCleanUpDue = false;
        for (const ScopedAction& entry : snapshot) {
            if (!entry.isScoped || entry.sceneObjectScope) {
                call(entry.action);
            } else {
                isCleanUpDue = true;
            }
        }
        if (isCleanUpDue) {
            std::erase_if(entries, [](const ScopedAction& entry) { return entry.isScoped && !entry.sceneObjectScope; });
        }
    }

private:
    struct ScopedAction {
        std::string Id;
        Action action;
        bool isScoped = false;
        Engine::Ref<Engine::SceneObject> sceneObjectScope;
    };

    std::vector<ScopedAction> entries;
};

} // namespace ObservingDetail

/// A value that others can watch but only its owner can change: the owner keeps a `ValueObserving` and hands it out
/// as this. Observers hear of every change, and once at their registration. Main thread only.
template <class T>
class ReadOnlyValueObserving {
public:
    using Action = std::function<void(const T&)>;

    const T& get() const { return m_value; }

    /// Calls `action` at once with the value.
    std::string RegisterObserver(Action action) { return Register(std::move(action), std::nullopt); }

    /// Likewise, for as long as `scope` exists.
    std::string RegisterObserverScoped(Engine::Ref<Engine::SceneObject> scope, Action action) {
        return Register(std::move(action), scope);
    }

    /// An id that is not registered is ignored.
    void RemoveObserver(const std::string& id) { m_observers.Remove(id); }

protected:
    /// An equal value changes nothing, and nobody hears of it. What an observer throws reaches the caller.
    void SetValue(T value) {
        if (m_value == value) {
            return;
        }
        m_value = std::move(value);
        m_observers.Notify([this](const Action& action) { action(m_value); });
    }

private:
    std::string Register(Action action, std::optional<Engine::Ref<Engine::SceneObject>> scope) {
        std::string id = m_observers.Add(std::move(action), scope);
        m_observers.Last()(m_value);
        return id;
    }

    T m_value{};
    ObservingDetail::Observers<Action> m_observers;
};

template <class T>
class ValueObserving : public ReadOnlyValueObserving<T> {
public:
    void set(T value) { this->SetValue(std::move(value)); }
};
