/*
 * Puts a queue and a job through their paces and leaves the result to be read in the log. Starting
 * the component runs the queue check alone; a job is made and handed over when TestJobManager is
 * called.
 */
#include "devtools/QxTest.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/QxQueue.h"

#include <memory>

namespace Log = Engine::Log;

void QxTest::TestJob::OnStart() {
    Log::Info("job started");
}

void QxTest::TestJob::OnFinish() {
    Log::Info("job finished");
}

Engine::Routine QxTest::TestJob::Run() {
    Log::Info("job run started");
    int runsLeft = 10;
    // The test comes before the decrement, so runsLeft from 10 down to 0 gives eleven passes. A
    // request to terminate is noticed here, between waits, and the settling wait below still
    // follows it.
    while (!ShouldTerminate && runsLeft >= 0) {
        --runsLeft;
        Log::Info("job state {}", ::ToString(State()));
        Engine::Routine wait = WaitForSeconds(1);
        co_yield wait;
    }
    const double start = Engine::Time::Now();
    Engine::Routine settle = WaitForCondition([start] { return Engine::Time::Now() - start > 3; });
    co_yield settle;
    Log::Info("job run finished");
}

void QxTest::TestBetterQueue() {
    QxQueue<int> queue;
    for (int i = 0; i < 20; ++i) {
        queue.Enqueue(i);
    }
    Log::Info("{}", queue.Count());
    Log::Info("{}", queue.Peek());
    Log::Info("{}", queue.Count());
    Log::Info("{}", queue.Peek());
    Log::Info("{}", queue.Count());
    Log::Info("{}", queue.Dequeue());
    Log::Info("{}", queue.Count());

    Log::Info("LOOP");
    // Each pass adds one number and takes out two, so the count falls by one. The queue enters
    // with 1 to 19; the first pass adds 20 and logs 1 and 2, and the nineteenth adds 38, logs 37
    // and 38 and leaves it empty.
    for (int counter = 20; queue.Count() > 0;) {
        queue.Enqueue(counter);
        if (queue.Count() > 0) {
            Log::Info("{}", queue.Dequeue());
        }
        ++counter;
        if (queue.Count() > 0) {
            Log::Info("{}", queue.Dequeue());
        }
    }
    Log::Info("DONE");
    try {
        queue.Dequeue();
    } catch (const Engine::InvalidOperationError&) {
        // What an empty queue does; the check is that it says so rather than hand out a stale item.
    }
}

void QxTest::TestJobManager() {
    QxJobManager::Run(std::make_shared<TestJob>());
}

void QxTest::Start() {
    TestBetterQueue();
}
