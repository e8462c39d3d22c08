/*
 * Keeps listeners in a table by message name and calls those whose lifecycle object still exists.
 * Nothing is told when such an object dies; a broadcast notices the dead entries and removes them
 * afterwards. Broadcasts can nest, so each list counts the walks over it.
 */
#include "kit/QxMessenger.h"

#include "kit/QxList.h"

#include <map>
#include <memory>

namespace QxMessenger {
namespace {

struct ListenerLifecyclePair {
    std::any Listener;
    Engine::Ref<Engine::Referable> LifecycleObject;
};

struct EventListeners {
    QxList<ListenerLifecyclePair> Listeners;
    /// Broadcasts under way. A purge beneath one would make it skip a listener, or free the one it is calling.
    int Walks = 0;
};

/// Shared, so that a broadcast outlives a `Cleanup` by one of its listeners.
std::map<std::string, std::shared_ptr<EventListeners>, std::less<>> eventTable;

// Counts a walk for as long as it lasts, even if a listener throws.
class WalkScope {
public:
    explicit WalkScope(EventListeners& event) : event(event) { ++event.Walks; }
    WalkScope(const WalkScope&) = delete;
    ~WalkScope() { --event.Walks; }

private:
    EventListeners& event;
};

void PurgeDeadListeners(QxList<ListenerLifecyclePair>& listeners) {
    // Going backwards, a removal shifts only entries that were already checked.
    for (int i = listeners.Count() - 1; i >= 0; --i) {
        if (!listeners[i].LifecycleObject) {
            listeners.RemoveAt(i);
        }
    }
}

} // namespace

void Detail::AddListenerInternal(std::string_view name, Engine::Ref<Engine::Referable> lifecycleObject,
                                 std::any listener) {
    if (!lifecycleObject) {
        return;
    }
    auto& event = eventTable[std::string(name)];
    // The lookup above creates an empty pointer for a new name.
    if (!event) {
        event = std::make_shared<EventListeners>();
    }
    event->Listeners.Add({std::move(listener), lifecycleObject});
}

void Detail::ForEachLiveListener(std::string_view name, const std::function<void(const std::any&)>& visit) {
    const auto entry = eventTable.find(name);
    if (entry == eventTable.end()) {
        return;
    }
    const std::shared_ptr<EventListeners> event = entry->second;
    // Declared after the shared pointer, so the count drops before the list can be freed.
    const WalkScope walk(*event);

    bool hasDead = false;
    for (const ListenerLifecyclePair& pair : event->Listeners) {
        if (pair.LifecycleObject) {
            visit(pair.Listener);
        } else {
            hasDead = true;
        }
    }
    // A count of 1 means only this walk is left; a nested one leaves the purge to a later walk.
    if (hasDead && event->Walks == 1) {
        PurgeDeadListeners(event->Listeners);
    }
}

void Cleanup() {
    eventTable.clear();
}

} // namespace QxMessenger
