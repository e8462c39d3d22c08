/*
 * Posting threads append under the mutex, and the runner swaps the whole list out before it calls
 * anything, so an action may itself post without deadlock; what it adds waits for the next run.
 */
#include "engine/core/WorkQueue.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

#include <utility>

namespace Engine {

void WorkQueue::Post(std::function<void()> action) {
    if (action) {
        const std::scoped_lock lock(mutex);
        pending.push_back(std::move(action));
    }
    MainLoop::Wake();
}

bool WorkQueue::RunPending() {
    const auto actions = Take();
    for (const auto& action : actions) {
        Log::Guard(action);
    }
    return !actions.empty();
}

std::vector<std::function<void()>> WorkQueue::Take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(pending, {});
}

} // namespace Engine
