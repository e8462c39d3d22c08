#include "kit/QxJobManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <set>

namespace {

namespace Log = Engine::Log;
namespace Time = Engine::Time;
using Engine::Routine;
using Job = QxJobManager::Job;

void ForEach(const Engine::Sequence<std::shared_ptr<Job>>& jobs, void (Job::*action)()) {
    for (const std::shared_ptr<Job>& job : jobs) {
        std::invoke(action, job);
    }
}

} // namespace

std::string_view ToString(QxJobManager::JobState state) {
    switch (state) {
    case QxJobManager::JobState::READY:
        return "READY";
    case QxJobManager::JobState::RUNNING:
        return "RUNNING";
    case QxJobManager::JobState::PAUSED:
        return "PAUSED";
    case QxJobManager::JobState::FINISHED:
        break;
    }
    return "FINISHED";
}

void Job::Pause() {
    if (state == JobState::RUNNING) {
        Log::Guard([this] { OnPause(); });
        state = JobState::PAUSED;
    }
}

void Job::Continue() {
    if (state == JobState::PAUSED) {
        Log::Guard([this] { OnContinue(); });
        state = JobState::RUNNING;
    }
}

void Job::OnException(const Engine::Failure& failure) {
    Log::Exception(failure);
}

Routine Job::Run() {
    co_yield Engine::NextFrame{};
}

Routine Job::WaitForSeconds(float timeInSec) const {
    const double end = Time::Now() + timeInSec;
    while (!ShouldTerminate && !Time::HasReached(end)) {
        co_yield Engine::NextFrame{};
    }
}

Routine Job::WaitForSecondsRealtime(float timeInSec) const {
    const double start = Time::Real();
    while (!ShouldTerminate && Time::Real() - start < timeInSec) {
        co_yield Engine::NextFrame{};
    }
}

Routine Job::WaitForCondition(std::function<bool()> condition) const {
    while (!ShouldTerminate && condition && !condition()) {
        co_yield Engine::NextFrame{};
    }
}

struct QxJobManager::ActiveJob {
    std::shared_ptr<Job> job;
    std::string groupName;
    /// The innermost routine is the last. Empty unless this record started the job and has not finished it.
    std::vector<Routine> enumerators;

    ActiveJob(std::shared_ptr<Job> job, std::string groupName) : job(std::move(job)), groupName(std::move(groupName)) {}
    ~ActiveJob() { Unwind(); }

    /// Innermost first, since a nested routine may refer to the locals of the one that waits for it.
    void Unwind() {
        while (!enumerators.empty()) {
            enumerators.pop_back();
        }
    }
};

QxJobManager& QxJobManager::Instance() {
    static Engine::Ref<QxJobManager> instance;
    if (!instance) {
        Engine::SceneObject& object = Engine::Scene::Create("JobManager");
        object.SurvivesSceneChanges = true;
        object.Flags = Engine::HideFlags::DontSave;
        instance = object.AddComponent<QxJobManager>();
    }
    return *instance;
}

void QxJobManager::Run(std::shared_ptr<Job> job, std::string groupName) {
    if (!job) {
        throw Engine::MissingArgumentError("there is no job to run");
    }
    Instance().jobs.push_back(std::make_shared<ActiveJob>(std::move(job), std::move(groupName)));
}

void QxJobManager::PauseAll() {
    ForEach(EnumJobs(), &Job::Pause);
}

void QxJobManager::ContinueAll() {
    ForEach(EnumJobs(), &Job::Continue);
}

void QxJobManager::StopAll() {
    ForEach(EnumJobs(), &Job::Stop);
}

void QxJobManager::PauseGroup(const std::string& groupName) {
    ForEach(EnumJobs(groupName), &Job::Pause);
}

void QxJobManager::ContinueGroup(const std::string& groupName) {
    ForEach(EnumJobs(groupName), &Job::Continue);
}

void QxJobManager::StopGroup(const std::string& groupName) {
    ForEach(EnumJobs(groupName), &Job::Stop);
}

Engine::Sequence<std::shared_ptr<Job>> QxJobManager::EnumJobs() {
    return {WalkJobs, Engine::Ref(Instance()), std::nullopt};
}

Engine::Sequence<std::shared_ptr<Job>> QxJobManager::EnumJobs(std::string groupName) {
    return {WalkJobs, Engine::Ref(Instance()), std::move(groupName)};
}

Engine::Sequence<std::string> QxJobManager::EnumGroups() {
    return {WalkGroups, Engine::Ref(Instance())};
}

int QxJobManager::CountAll() {
    return static_cast<int>(Instance().jobs.size());
}

int QxJobManager::CountGroup(const std::string& groupName) {
    return static_cast<int>(std::ranges::count(Instance().jobs, groupName, &ActiveJob::groupName));
}

int QxJobManager::GetLimit(const std::string& groupName) {
    return Instance().concurrentlyRunningJobsPerGroupLimit[groupName];
}

void QxJobManager::SetLimit(const std::string& groupName, int limit) {
    Instance().concurrentlyRunningJobsPerGroupLimit[groupName] = std::max(limit, 0);
}

Engine::Walk<std::shared_ptr<Job>> QxJobManager::WalkJobs(Engine::Ref<QxJobManager> manager,
                                                          std::optional<std::string> groupName) {
    for (std::size_t i = 0; manager && i < manager->jobs.size(); ++i) {
        if (!groupName || manager->jobs[i]->groupName == *groupName) {
            co_yield manager->jobs[i]->job;
        }
    }
}

Engine::Walk<std::string> QxJobManager::WalkGroups(Engine::Ref<QxJobManager> manager) {
    std::set<std::string> seen;
    for (std::size_t i = 0; manager && i < manager->jobs.size(); ++i) {
        if (seen.insert(manager->jobs[i]->groupName).second) {
            co_yield manager->jobs[i]->groupName;
        }
    }
}

void QxJobManager::Start() {
    StartRoutine(Schedule());
}

void QxJobManager::OnTeardown() {
    if (std::exchange(isScheduling, false)) {
        Log::Info("scheduler finished");
    }
}

Routine QxJobManager::Schedule() {
    Log::Info("scheduler started");
    isScheduling = true;
    while (true) {
        Cycle();
        co_yield Engine::NextFrame{};
    }
}

void QxJobManager::Cycle() {
    // A copy, since a job may add jobs: in a step, in a notice, or in its destructor once this lets go of it.
    const auto records = jobs;
    for (const auto& record : records) {
        if (isScheduling) {
            Visit(*record);
        }
    }
    std::erase_if(jobs, [](const auto& record) { return record->job->state == JobState::FINISHED; });
}

void QxJobManager::Visit(ActiveJob& record) {
    Job& job = *record.job;
    try {
        if (job.state == JobState::READY && HasRoomIn(record.groupName)) {
            Begin(record);
        }
        if (job.state == JobState::RUNNING && !record.enumerators.empty()) {
            Advance(record);
        }
    } catch (...) {
        job.exception = Engine::Failure::Current();
        Log::Guard([&] { job.OnException(*job.exception); });
        Finish(record);
    }
    if (job.state == JobState::PAUSED && job.ShouldTerminate && !record.enumerators.empty()) {
        Finish(record);
    }
}

bool QxJobManager::HasRoomIn(const std::string& groupName) {
    const int limit = concurrentlyRunningJobsPerGroupLimit[groupName];
    return limit == 0 || activeJobsPerGroup[groupName] < limit;
}

void QxJobManager::Begin(ActiveJob& record) {
    Log::Guard([&] { record.job->OnStart(); });
    ++activeJobsPerGroup[record.groupName];
    record.job->state = JobState::RUNNING;
    record.enumerators.push_back(record.job->Run());
}

void QxJobManager::Advance(ActiveJob& record) {
    if (std::optional<Routine::Wait> yielded = record.enumerators.back().Advance()) {
        if (auto* nested = std::get_if<Routine>(&*yielded)) {
            record.enumerators.push_back(std::move(*nested));
        }
    } else if (record.enumerators.size() > 1) {
        record.enumerators.pop_back();
    } else {
        Finish(record);
    }
}

void QxJobManager::Finish(ActiveJob& record) {
    --activeJobsPerGroup[record.groupName];
    Log::Guard([&] { record.job->OnFinish(); });
    record.job->state = JobState::FINISHED;
    record.Unwind();
}
