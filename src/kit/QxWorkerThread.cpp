/*
 * Runs queued jobs in batches on one thread and hands each result to the main thread. One mutex
 * guards the queue and both flags, and one condition variable wakes the thread for new work or a
 * stop. `shouldRun` is the wish and `isRunning` the fact, which is why a `Start` soon after a
 * `Stop` can keep the same thread.
 */
#include "kit/QxWorkerThread.h"

#include "engine/core/Errors.h"
#include "kit/QxMainThread.h"

#include <utility>
#include <vector>

QxWorkerThread::QxWorkerThread(int sleepTimeInMs, int batchSize) : sleepTime(sleepTimeInMs), batchSize(batchSize) {
    if (sleepTimeInMs < 0 || batchSize < 1) {
        throw Engine::ArgumentOutOfRangeError();
    }
}

QxWorkerThread::~QxWorkerThread() {
    // `thread` is the last member, so it is destroyed and joined first, while the mutex and the
    // queue that `Run` uses still exist.
    Stop();
}

void QxWorkerThread::Start() {
    QxMainThread::Init();
    const std::scoped_lock lock(mutex);
    shouldRun = true;
    if (!isRunning) {
        // Assigning joins an earlier thread. That cannot deadlock under the lock: `isRunning` is
        // cleared in `Run` after its last wait, and seeing it false here means that thread has
        // released the mutex.
        thread = std::jthread(&QxWorkerThread::Run, this);
        isRunning = true;
    }
}

void QxWorkerThread::Stop() {
    const std::scoped_lock lock(mutex);
    shouldRun = false;
    changed.notify_one();
}

bool QxWorkerThread::IsRunning() const {
    const std::scoped_lock lock(mutex);
    return isRunning;
}

void QxWorkerThread::Enqueue(Job job) {
    const std::scoped_lock lock(mutex);
    jobs.push_back(std::move(job));
    changed.notify_one();
}

void QxWorkerThread::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return !shouldRun || !jobs.empty(); });
        // Tested before a batch is taken, so a stop leaves the remaining jobs queued.
        if (!shouldRun) {
            break;
        }
        std::vector<Job> batch;
        for (; !jobs.empty() && std::ssize(batch) < batchSize; jobs.pop_front()) {
            batch.push_back(std::move(jobs.front()));
        }

        // Jobs run unlocked, so other threads, and the jobs themselves, can queue more meanwhile.
        lock.unlock();
        for (Job& job : batch) {
            // The job is gone before its result is posted, so the main thread is the last to hold the promise.
            Settlement settlement = std::exchange(job.JobFun, nullptr)();
            QxMainThread::Run(std::move(settlement));
        }
        lock.lock();

        // New jobs do not cut the pause short, but a stop does. Five jobs with a batch size of 2
        // run as 2, 2 and 1, with a pause after each batch.
        changed.wait_for(lock, sleepTime, [this] { return !shouldRun; });
    }
    isRunning = false;
}
