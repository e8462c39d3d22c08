#pragma once

#include "engine/core/WorkQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Engine::Detail {

/// The state behind `MainLoop`. It outlives every `Runtime`, since other threads cannot know when one ends.
class LoopControl {
public:
    static LoopControl& Get();

    WorkQueue Posted;
    /// What the main thread posts while `Posted` is run: it runs in the same frame, after the rest.
    WorkQueue FollowUps;
    std::atomic<std::thread::id> MainThread;
    /// Only the main thread reads or writes it.
    bool IsRunningPosted = false;

    /// The frame's posted work: what was posted before, then the follow-ups, until none are left.
    void RunPosted();

    void Wake();
    void Quit();
    void SetWaker(std::function<void()> action);

    /// Sleeps until `deadline`, or without one until woken. False when the loop is to end.
    bool AwaitFrame(std::optional<std::chrono::steady_clock::time_point> deadline);

    /// Forgets what was meant for the `Runtime` that is ending.
    void Reset();

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool isWoken = false;
    bool isQuitting = false;
    std::function<void()> waker;
};

} // namespace Engine::Detail
