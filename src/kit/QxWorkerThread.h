#pragma once

#include "engine/core/Log.h"
#include "engine/core/Promise.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

/// One background thread that runs jobs in the order queued, and settles their promises on the main thread.
/// It works in cycles: at most `batchSize` jobs, then a pause. Jobs must not touch the scene.
class QxWorkerThread {
public:
    QxWorkerThread(int sleepTimeInMs, int batchSize);

    /// Stops, and waits for the cycle under way.
    ~QxWorkerThread();

    /// From the main thread. A worker that is running, or has not yet got round to stopping, just goes on.
    void Start();

    /// Does not wait: the cycle under way is finished, and the other jobs stay queued for the next `Start`.
    void Stop();

    bool IsRunning() const;

    /// A job that fails is logged and rejects its promise.
    template <class Function, class T = std::invoke_result_t<Function&>>
    Engine::Promise<T> Queue(Function function) {
        const Engine::Promise<T> promise;
        Enqueue({[promise, function = std::move(function)]() mutable -> Settlement {
            try {
                if constexpr (std::is_void_v<T>) {
                    function();
                    return [promise] { promise.Resolve(); };
                } else {
                    return [promise, result = function()]() mutable { promise.Resolve(std::move(result)); };
                }
            } catch (...) {
                return [promise, failure = Engine::Failure::Current()] {
                    Engine::Log::Exception(failure);
                    promise.Reject(failure);
                };
            }
        }});
        return promise;
    }

private:
    /// What a job leaves for the main thread to do.
    using Settlement = std::function<void()>;

    struct Job {
        std::function<Settlement()> JobFun;
    };

    void Enqueue(Job job);
    void Run();

    const std::chrono::milliseconds sleepTime;
    const int batchSize;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool isRunning = false;
    bool shouldRun = false;
    std::jthread thread;
};
