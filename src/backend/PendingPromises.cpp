/*
 * Writes the number of pending promises into the object's name on each update.
 */
#include "backend/PendingPromises.h"

#include "engine/core/Promises.h"
#include "engine/core/SceneObject.h"

void PendingPromises::OnCreated() {
    Engine::Promises::SetTracking(true);
    initialName = Object().Name;
}

void PendingPromises::Update() {
    // Starts from the first name, because the current one no longer holds the placeholder.
    std::string name = initialName;
    const std::string count = std::to_string(Engine::Promises::Pending().size());
    for (auto at = name.find("{0}"); at != std::string::npos; at = name.find("{0}", at + count.size())) {
        name.replace(at, 3, count);
    }
    Object().Name = std::move(name);
}
