/*
 * Hands actions over to the engine's main loop; Init changes nothing and only logs when called off
 * the main thread.
 */
#include "kit/QxMainThread.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

#include <utility>

void QxMainThread::Init() {
    if (!Engine::MainLoop::IsMainThread()) {
        Engine::Log::Error("No main-thread dispatcher was found: there is no engine on this thread");
    }
}

void QxMainThread::Run(std::function<void()> action) {
    Engine::MainLoop::Post(std::move(action));
}
