#pragma once

#include "engine/core/Component.h"
#include "kit/QxJobManager.h"

/// Exercises the kit's queue and job manager, and logs what they do. The queue check runs when it starts.
class QxTest : public Engine::Component {
public:
    /// Logs what it does to the job manager's calls; nothing else.
    class TestJob : public QxJobManager::Job {
    protected:
        void OnStart() override;
        void OnFinish() override;
        /// Logs its state eleven times, a second apart, then waits more than three seconds more.
        Engine::Routine Run() override;
    };

    /// Logs 47 lines: the count and head of a queue of 0 to 19, "LOOP", 1 to 38 as it drains, and "DONE".
    static void TestBetterQueue();
    /// Hands a new `TestJob` to the job manager.
    static void TestJobManager();

private:
    void Start() override;
};
