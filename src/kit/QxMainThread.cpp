#include "kit/QxMainThread.h"

#include "engine/core/MainLoop.h"

namespace {

/// Apart from the component, so that other threads never touch the scene.
Engine::WorkQueue calls;

} // namespace

void QxMainThread::Run(std::function<void()> action) {
    const bool isFollowUp = Engine::MainLoop::IsMainThread() && Instance()->isDispatching;
    (isFollowUp ? Instance()->followUps : calls).Post(std::move(action));
}

void QxMainThread::Update() {
    isDispatching = true;
    calls.RunPending();
    while (followUps.RunPending()) {
    }
    isDispatching = false;
}

void QxMainThread::OnTeardown() {
    if (Instance() == this) {
        calls.Clear();
    }
}
