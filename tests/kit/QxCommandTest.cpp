#include "kit/QxCommandBlockingCall.h"
#include "kit/QxCommandObjectLifetime.h"
#include "kit/QxCommandParallel.h"
#include "kit/QxCommandQueue.h"
#include "kit/QxCommandRunner.h"
#include "kit/QxCommandWaitConditionCallback.h"
#include "kit/QxCommandWaitSeconds.h"
#include "support/EngineTest.h"

namespace {

using CommandPtr = std::shared_ptr<IQxCommand>;

/// Asks all three questions.
std::string StateOf(IQxCommand& command) {
    std::string state = command.IsExecuting() ? "executing" : "";
    state += command.IsFinishedSuccessful() ? "success" : "";
    return state + (command.IsFinishedError() ? "error" : "");
}

CommandPtr Call(std::function<void()> action) {
    return std::make_shared<QxCommandBlockingCall>(std::move(action));
}

CommandPtr Failing() {
    return Call([] { throw std::runtime_error("swallowed"); });
}

CommandPtr Wait(float seconds) {
    return std::make_shared<QxCommandWaitSeconds>(seconds);
}

template <class Composite>
std::shared_ptr<Composite> Compose(std::initializer_list<CommandPtr> commands) {
    auto composite = std::make_shared<Composite>();
    for (const CommandPtr& command : commands) {
        composite->AddCommand(command);
    }
    return composite;
}

class QxCommandTest : public EngineTest {
protected:
    CommandPtr Note(char letter) {
        return Call([this, letter] { notes += letter; });
    }

    std::string notes;
};

} // namespace

TEST_F(QxCommandTest, AWaitEndsWhenAskedAndCancellingOverridesThat) {
    bool isReady = true;
    QxCommandWaitConditionCallback wait([&] { return isReady; });
    EXPECT_EQ(StateOf(wait), "");
    isReady = false;
    wait.Execute();
    EXPECT_EQ(StateOf(wait), "executing");
    isReady = true;
    EXPECT_EQ(StateOf(wait), "success");
    wait.Cancel();
    EXPECT_EQ(StateOf(wait), "error");
}

TEST_F(QxCommandTest, ALifetimeFollowsItsObjectAndTakesItAlongWhenCancelled) {
    const Engine::Ref object = Engine::Scene::Create();
    QxCommandObjectLifetime watcher(object);
    QxCommandObjectLifetime killer(object);
    const auto queue = Compose<QxCommandQueue>({std::make_shared<QxCommandObjectLifetime>(object)});
    watcher.Execute();
    queue->Execute();
    EXPECT_EQ(StateOf(watcher), "executing");

    killer.Cancel();
    Frame();
    EXPECT_EQ(StateOf(killer), "error");
    EXPECT_EQ(StateOf(watcher), "");
    watcher.Step();
    EXPECT_EQ(StateOf(watcher), "success");
    EXPECT_EQ(StateOf(*queue), "success");
}

TEST_F(QxCommandTest, AQueueHandsOverOnceForEachCheck) {
    QxCommandQueue queue;
    queue.Execute();
    EXPECT_EQ(StateOf(queue), "");

    queue.AddCommand(Note('a')).AddCommand(nullptr).AddCommand(Note('b')).AddCommand(Note('c')).Execute();
    queue.AddCommand(Note('x'));
    EXPECT_EQ(notes, "a");
    queue.Step();
    EXPECT_EQ(notes, "ab");
    EXPECT_TRUE(queue.IsExecuting());
    queue.Execute();
    queue.Cancel();
    EXPECT_EQ(StateOf(queue), "success");
    EXPECT_EQ(notes, "abc");
}

TEST_F(QxCommandTest, AFailedOrCancelledQueueStaysFailed) {
    const auto failed = Compose<QxCommandQueue>({Failing(), Note('x')});
    failed->Execute();
    EXPECT_EQ(StateOf(*failed), "error");
    EXPECT_EQ(notes, "");

    // Cancelling hands over first, so the last command has succeeded by the time it is cancelled.
    const auto cancelled = Compose<QxCommandQueue>({Note('a'), Note('b')});
    cancelled->Execute();
    cancelled->Cancel();
    EXPECT_EQ(StateOf(*cancelled), "error");
}

TEST_F(QxCommandTest, AParallelWaitsForItsSlowestCommand) {
    const auto parallel = Compose<QxCommandParallel>({Wait(2), Note('a'), nullptr, Wait(1)});
    Frame(5);
    parallel->Execute();
    parallel->AddCommand(Failing()).Execute();
    Frame(1);
    EXPECT_EQ(StateOf(*parallel), "executing");
    Frame(1);
    EXPECT_EQ(StateOf(*parallel), "success");
    EXPECT_EQ(notes, "a");
}

TEST_F(QxCommandTest, AFailureCancelsWhatStillRunsInAParallelButCancellingReachesAll) {
    for (const bool isCancelled : {false, true}) {
        const CommandPtr done = Wait(0);
        const CommandPtr running = Wait(1);
        const auto parallel = Compose<QxCommandParallel>({done, running, isCancelled ? nullptr : Failing()});
        parallel->Execute();
        if (isCancelled) {
            parallel->Cancel();
        }
        EXPECT_EQ(StateOf(*parallel), "error");
        EXPECT_EQ(StateOf(*running), "error");
        EXPECT_EQ(StateOf(*done), isCancelled ? "error" : "success");
    }
}

TEST_F(QxCommandTest, ARunnerIsEnabledOnlyWhileItHasWorkAndCancelsWhatItDrops) {
    const auto runner = Spawn<QxCommandRunner>();
    Frame();
    EXPECT_FALSE(runner->IsEnabled());

    runner->CancelAssignAndExecute(Compose<QxCommandQueue>({Wait(1), Note('a')}));
    Frame(0.5);
    EXPECT_TRUE(runner->IsEnabled());
    Frame(0.5);
    EXPECT_FALSE(runner->IsEnabled());
    EXPECT_EQ(notes, "a");
    EXPECT_EQ(StateOf(*runner), "success");

    const CommandPtr replaced = Wait(1);
    const CommandPtr orphaned = Wait(1);
    runner->CancelAssignAndExecute(replaced);
    runner->CancelAssignAndExecute(orphaned);
    Engine::DestroyNow(runner->Object());
    EXPECT_EQ(StateOf(*replaced), "error");
    EXPECT_EQ(StateOf(*orphaned), "error");
}

TEST_F(QxCommandTest, ACommandMayGiveItsRunnerTheNextOne) {
    const auto runner = Spawn<QxCommandRunner>();
    // Each further command in front moves the change to another of the frame's checks.
    for (int inFront = 0; inFront < 4; ++inFront) {
        auto queue = Compose<QxCommandQueue>({Wait(1)});
        for (int i = 0; i < inFront; ++i) {
            queue->AddCommand(Wait(0));
        }
        queue->AddCommand(Call([&] { runner->CancelAssignAndExecute(Compose<QxCommandQueue>({Wait(1), Note('n')})); }));
        runner->CancelAssignAndExecute(std::move(queue));
        Frames(4, 1);
    }
    EXPECT_EQ(notes, "nnnn");
}
