/*
 * Turns each contact reported to it into one line of the log.
 */
#include "kit/geometry/QxCollisionFinderHelper.h"

#include "engine/core/Log.h"

void QxCollisionFinderHelper::OnContact(Engine::ContactKind kind, const Engine::ContactData& data) {
    Engine::Log::Info("{} {}", Engine::ToString(kind), Engine::ToString(data));
}
