#include "ai/tarrow/AIAgent.h"

#include "engine/core/Log.h"

#include <system_error>

namespace Tarrow {

AIAgent::~AIAgent() {
    forceStop();
}

void AIAgent::run(AIState* initalState) {
    if (initalState == nullptr) {
        Engine::Log::Warning("Tarrow: Error: Inital state for AI is null");
        done = true;
        started = true;
        return;
    }
    if (aiTask.joinable()) {
        // The last search has answered and is on its way out.
        aiTask.join();
    }
    // Set before the thread starts, so that a stop asked for at once is not overwritten.
    isRunning = true;
    for (int attempt = 1;; ++attempt) {
        try {
            aiTask = std::thread(&AIAgent::protectedMainAlgorithm, this, initalState);
            break;
        } catch (const std::system_error&) {
            if (attempt == 3) {
                isRunning = false;
                throw;
            }
            std::this_thread::yield();
        }
    }
    started = true;
}

void AIAgent::reset() {
    done = false;
    started = false;
    next = nullptr;
}

void AIAgent::forceStop() {
    isRunning = false;
    if (aiTask.joinable()) {
        aiTask.join();
    }
}

void AIAgent::answer(AIState* chosen) {
    next = chosen;
    done.store(true, std::memory_order_release);
}

void AIAgent::protectedMainAlgorithm(AIState* initalState) {
    try {
        mainAlgorithm(*initalState);
    } catch (...) {
        Engine::Log::Exception(Engine::Failure::Current());
    }
    isRunning = false;
}

} // namespace Tarrow
