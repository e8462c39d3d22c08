/*
 * Lets any thread post work to the frame loop, wake it or end it. LoopControl keeps the wake and
 * quit flags under a mutex, and AwaitFrame sleeps until one of them or a deadline lets it go on.
 * Posted actions wait in two queues, the second for work that is posted while the first is being
 * run.
 */
#include "engine/core/MainLoop.h"

#include "engine/core/detail/LoopControl.h"
#include "engine/core/detail/TimeKeeper.h"

#include <algorithm>
#include <utility>

namespace Engine {

using Detail::LoopControl;
using Detail::TimeKeeper;

LoopControl& LoopControl::Get() {
    static auto& control = *new LoopControl;
    return control;
}

void LoopControl::Wake() {
    const std::scoped_lock lock(mutex);
    // Only the first wake since the last AwaitFrame signals; later ones find the flag set. The
    // waker runs under the mutex, so SetWaker cannot replace it in the middle of a call.
    if (!std::exchange(isWoken, true)) {
        changed.notify_one();
        if (waker) {
            waker();
        }
    }
}

void LoopControl::SetWaker(std::function<void()> action) {
    const std::scoped_lock lock(mutex);
    waker = std::move(action);
}

void LoopControl::Quit() {
    const std::scoped_lock lock(mutex);
    isQuitting = true;
    changed.notify_one();
}

bool LoopControl::AwaitFrame(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(mutex);
    if (deadline) {
        // With a deadline a wake does not cut the wait short, since the frame is coming anyway;
        // only quitting does.
        changed.wait_until(lock, *deadline, [this] { return isQuitting; });
    } else {
        changed.wait(lock, [this] { return isQuitting || isWoken; });
    }
    isWoken = false;
    // Takes the quit request while reading it, so one request ends one run.
    return !std::exchange(isQuitting, false);
}

void LoopControl::RunPosted() {
    IsRunningPosted = true;
    Posted.RunPending();
    // Repeated because a follow-up may post further ones, which belong to this frame too.
    while (FollowUps.RunPending()) {
    }
    IsRunningPosted = false;
}

void LoopControl::Reset() {
    MainThread = std::thread::id();
    Posted.Clear();
    FollowUps.Clear();
    const std::scoped_lock lock(mutex);
    isWoken = isQuitting = false;
    waker = nullptr;
}

void MainLoop::Post(std::function<void()> action) {
    LoopControl& control = LoopControl::Get();
    // The thread is checked first, so other threads never read `IsRunningPosted`.
    const bool isFollowUp = IsMainThread() && control.IsRunningPosted;
    (isFollowUp ? control.FollowUps : control.Posted).Post(std::move(action));
}

void MainLoop::Wake() {
    LoopControl::Get().Wake();
}

void MainLoop::WakeAt(double moment) {
    double& asked = TimeKeeper::Current().WakeMoment;
    // The earliest request wins: asking for 5.0 and then 3.5 leaves 3.5.
    asked = std::min(asked, moment);
}

void MainLoop::SetWaker(std::function<void()> waker) {
    LoopControl::Get().SetWaker(std::move(waker));
}

void MainLoop::Quit() {
    LoopControl::Get().Quit();
}

bool MainLoop::IsMainThread() {
    return LoopControl::Get().MainThread == std::this_thread::get_id();
}

} // namespace Engine
