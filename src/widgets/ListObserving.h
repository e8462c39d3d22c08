#pragma once

#include "widgets/ValueObserving.h"

#include <span>

/// A list that others can watch but only its owner can change, and only by assigning a whole new one. Every
/// assignment is heard, with the list before and the list now, even when nothing in it changed. The views that an
/// observer is handed last until the next assignment. Main thread only.
template <class T>
class ReadOnlyListObserving {
public:
    using Action = std::function<void(std::span<const T> previous, std::span<const T> current)>;

    const std::vector<T>& get() const { return m_value; }

    /// Calls `action` at once with the last change.
    std::string RegisterObserver(Action action) { return Register(std::move(action), std::nullopt); }

    /// Likewise, for as long as `scope` exists.
    std::string RegisterObserverScoped(Engine::Ref<Engine::SceneObject> scope, Action action) {
        return Register(std::move(action), scope);
    }

    void RemoveObserver(const std::string& id) { m_observers.Remove(id); }

protected:
    /// What an observer throws reaches the caller.
    void SetValue(std::vector<T> value) {
        m_previous_value = std::exchange(m_value, std::move(value));
        m_observers.Notify([this](const Action& action) { action(m_previous_value, m_value); });
    }

private:
    std::string Register(Action action, std::optional<Engine::Ref<Engine::SceneObject>> scope) {
        std::string id = m_observers.Add(std::move(action), scope);
        m_observers.Last()(m_previous_value, m_value);
        return id;
    }

    std::vector<T> m_previous_value;
    std::vector<T> m_value;
    ObservingDetail::Observers<Action> m_observers;
};

template <class T>
class ListObserving : public ReadOnlyListObserving<T> {
public:
    void set(std::vector<T> value) { this->SetValue(std::move(value)); }
};
