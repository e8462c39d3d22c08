#pragma once

#include "engine/core/Component.h"
#include "engine/core/Failure.h"
#include "engine/core/Routine.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Long work on the main thread. Once a frame, in the order they were added, the jobs are started as far as their
/// group's limit allows and advanced by one step each. A job's failure ends that job alone.
class QxJobManager : public Engine::Component {
public:
    enum class JobState { READY, RUNNING, PAUSED, FINISHED };

    class Job {
    public:
        /// Only a request: the waits below end early, and the job's own steps should test it. A paused job is ended.
        bool ShouldTerminate = false;

        virtual ~Job() = default;

        JobState State() const { return state; }
        /// What ended the job, if it failed.
        const std::optional<Engine::Failure>& Exception() const { return exception; }

        /// Only a running job pauses. It keeps its place in its group's limit.
        void Pause();
        void Continue();
        void Stop() { ShouldTerminate = true; }

    protected:
        /// A notice comes before the state changes. Its failure is logged and changes nothing.
        virtual void OnStart() {}
        virtual void OnFinish() {}
        virtual void OnPause() {}
        virtual void OnContinue() {}
        virtual void OnException(const Engine::Failure& failure);

        /// The job's steps. A yielded routine runs nested from the next frame on, and the frame in which it ends is
        /// its own too. Whatever else is yielded, `Engine::WaitSeconds` included, waits for just one frame.
        virtual Engine::Routine Run();

        Engine::Routine WaitForSeconds(float timeInSec) const;
        Engine::Routine WaitForSecondsRealtime(float timeInSec) const;
        /// Ends at once without a condition.
        Engine::Routine WaitForCondition(std::function<bool()> condition) const;

    private:
        friend QxJobManager;

        JobState state = JobState::READY;
        std::optional<Engine::Failure> exception;
    };

    /// Made on first use, and again after it has been destroyed along with its jobs.
    static QxJobManager& Instance();

    /// The job starts in the next cycle at the earliest, also when another job adds it.
    static void Run(std::shared_ptr<Job> job, std::string groupName = "default");

    static void PauseAll();
    static void ContinueAll();
    static void StopAll();
    static void PauseGroup(const std::string& groupName);
    static void ContinueGroup(const std::string& groupName);
    static void StopGroup(const std::string& groupName);

    /// The jobs that are waiting, running or paused.
    static Engine::Sequence<std::shared_ptr<Job>> EnumJobs();
    static Engine::Sequence<std::shared_ptr<Job>> EnumJobs(std::string groupName);
    static Engine::Sequence<std::string> EnumGroups();
    static int CountAll();
    static int CountGroup(const std::string& groupName);

    /// How many of a group's jobs may be under way at once; 0 is no limit. Lowering it stops none.
    static int GetLimit(const std::string& groupName);
    static void SetLimit(const std::string& groupName, int limit);

private:
    struct ActiveJob;

    static Engine::Walk<std::shared_ptr<Job>> WalkJobs(Engine::Ref<QxJobManager> manager,
                                                       std::optional<std::string> groupName);
    static Engine::Walk<std::string> WalkGroups(Engine::Ref<QxJobManager> manager);

    void Start() override;
    void OnTeardown() override;

    Engine::Routine Schedule();
    void Cycle();
    void Visit(ActiveJob& record);
    bool HasRoomIn(const std::string& groupName);
    void Begin(ActiveJob& record);
    void Advance(ActiveJob& record);
    void Finish(ActiveJob& record);

    std::vector<std::shared_ptr<ActiveJob>> jobs;
    std::map<std::string, int> concurrentlyRunningJobsPerGroupLimit;
    std::map<std::string, int> activeJobsPerGroup;
    bool isScheduling = false;
};

std::string_view ToString(QxJobManager::JobState state);
