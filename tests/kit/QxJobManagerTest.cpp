#include "kit/QxJobManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using Engine::LogType;
using Engine::Routine;
using testing::ElementsAre;
using JobState = QxJobManager::JobState;

namespace {

/// Notes its notices and steps in `Trace`. Between its two steps it runs `Middle`, or waits for a frame.
struct TracedJob : QxJobManager::Job {
    using Job::WaitForCondition;
    using Job::WaitForSeconds;
    using Job::WaitForSecondsRealtime;

    std::string Trace;
    std::optional<Routine> Middle;
    /// Runs after each note.
    std::function<void(std::string_view)> OnNote = [](std::string_view) {};

    void Note(std::string_view note) {
        Trace += std::string(note) + " ";
        OnNote(note);
    }

    void OnStart() override { Note("start"); }
    void OnFinish() override { Note("finish"); }
    void OnPause() override { Note("pause"); }
    void OnContinue() override { Note("continue"); }

    Routine Run() override {
        Note("one");
        if (Middle) {
            co_yield *Middle;
        } else {
            co_yield Engine::WaitSeconds{100};
        }
        Note("two");
    }
};

class QxJobManagerTest : public EngineTest {
protected:
    static std::shared_ptr<TracedJob> Add(const std::string& group = "default") {
        auto job = std::make_shared<TracedJob>();
        QxJobManager::Run(job, group);
        return job;
    }

    static std::shared_ptr<TracedJob> AddWaiting(const std::string& group = "default") {
        auto job = Add(group);
        job->Middle = job->WaitForSeconds(100);
        return job;
    }

    /// Frames of a quarter second, up to 20, until the job has finished.
    int FramesToFinish(const TracedJob& job) {
        int frames = 0;
        for (; job.State() != JobState::FINISHED && frames < 20; ++frames) {
            Frame(0.25);
        }
        return frames;
    }
};

} // namespace

TEST_F(QxJobManagerTest, AdvancesAJobByOneStepAFrameAcrossSceneChanges) {
    const auto job = Add();
    EXPECT_EQ(ToString(job->State()), "READY");
    Frame();
    EXPECT_EQ(job->Trace, "start one ");

    Engine::Scene::Register("empty", [] {});
    Engine::Scene::Load("empty");
    EXPECT_EQ(QxJobManager::CountAll(), 1);
    Frame();
    EXPECT_EQ(job->Trace, "start one two finish ");
    EXPECT_EQ(QxJobManager::CountAll(), 0);
    EXPECT_THROW(QxJobManager::Run(nullptr), Engine::MissingArgumentError);
}

TEST_F(QxJobManagerTest, AWaitTakesAFrameToLeaveAndRunsOnItsOwnClock) {
    const auto framesWith = [&](auto wait, auto argument) {
        const auto job = Add();
        job->Middle = std::invoke(wait, *job, argument);
        return FramesToFinish(*job);
    };
    EXPECT_EQ(framesWith(&TracedJob::WaitForCondition, nullptr), 3);
    EXPECT_EQ(framesWith(&TracedJob::WaitForCondition, [asked = 0]() mutable { return ++asked == 3; }), 5);
    EXPECT_EQ(framesWith(&TracedJob::WaitForSeconds, 0.0f), 3);
    EXPECT_EQ(framesWith(&TracedJob::WaitForSeconds, 1.0f), 7);

    Engine::Time::SetScale(0);
    EXPECT_EQ(framesWith(&TracedJob::WaitForSecondsRealtime, 1.0f), 7);
    EXPECT_EQ(framesWith(&TracedJob::WaitForSeconds, 1.0f), 20);
}

TEST_F(QxJobManagerTest, ALimitHoldsAGroupsJobsBackUntilOneFinishes) {
    QxJobManager::SetLimit("g", 1);
    QxJobManager::SetLimit("a", -1);
    const std::vector jobs{Add("g"), Add("a"), Add("g"), Add("a")};
    EXPECT_THAT(QxJobManager::EnumGroups().ToVector(), ElementsAre("g", "a"));
    EXPECT_THAT(QxJobManager::EnumJobs("g").ToVector(), ElementsAre(jobs[0], jobs[2]));
    Frame();
    QxJobManager::PauseGroup("g");
    Frame();
    EXPECT_EQ(jobs[2]->State(), JobState::READY);
    EXPECT_EQ(QxJobManager::CountGroup("a"), 0);

    QxJobManager::ContinueGroup("g");
    Frame();
    EXPECT_EQ(jobs[0]->Trace, "start one pause continue two finish ");
    EXPECT_EQ(jobs[2]->Trace, "start one ");
    EXPECT_EQ(QxJobManager::CountGroup("g"), 1);
}

TEST_F(QxJobManagerTest, StoppingEndsAPausedJobButOnlyTheWaitOfARunningOne) {
    const auto paused = AddWaiting();
    const auto waiting = AddWaiting();
    Frames(3);
    paused->Pause();
    const auto unstarted = Add();

    QxJobManager::StopAll();
    Frame();
    EXPECT_EQ(paused->Trace, "start one pause finish ");
    EXPECT_EQ(unstarted->Trace, "start one ");
    Frame();
    EXPECT_EQ(waiting->Trace, "start one two finish ");
}

TEST_F(QxJobManagerTest, AFailureEndsOnlyItsJobAndFreesItsPlace) {
    QxJobManager::SetLimit("default", 1);
    const auto failing = Add();
    failing->Middle = failing->WaitForCondition([]() -> bool { throw std::runtime_error("nested"); });
    const auto noisy = Add();
    noisy->OnNote = [](std::string_view note) {
        if (note == "start" || note == "finish") {
            throw std::runtime_error(std::string(note));
        }
    };
    const auto last = Add();

    EXPECT_EQ(FramesToFinish(*last), 4);
    EXPECT_EQ(failing->Trace, "start one finish ");
    EXPECT_EQ(failing->Exception().value().Message(), "nested");
    EXPECT_EQ(noisy->Trace, "start one two finish ");
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("nested", "start", "finish"));
}

TEST_F(QxJobManagerTest, JobsAddedDuringACycleWaitForTheNextAndNoneRunsTwice) {
    const auto job = Add();
    std::vector<std::shared_ptr<TracedJob>> added;
    job->OnNote = [&](std::string_view) {
        added.push_back(Add());
        QxJobManager::Run(job);
    };
    Frame();
    EXPECT_EQ(added.at(0)->Trace, "");
    Frames(3);
    EXPECT_EQ(job->Trace, "start one two finish ");
    EXPECT_EQ(QxJobManager::CountAll(), 0);
}

TEST_F(QxJobManagerTest, ADestroyedManagerTakesItsJobsAlong) {
    Add()->OnNote = [](std::string_view note) {
        if (note == "two") {
            Engine::DestroyNow(QxJobManager::Instance().Object());
        }
    };
    const auto job = Add();
    Frames(3);
    EXPECT_EQ(job->Trace, "start one ");
    EXPECT_EQ(job.use_count(), 1);
    EXPECT_THAT(log.Take(LogType::Log), ElementsAre("scheduler started", "scheduler finished"));
    EXPECT_EQ(FramesToFinish(*Add()), 2);
}
