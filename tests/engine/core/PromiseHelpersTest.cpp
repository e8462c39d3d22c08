/*
 * Converts between tasks and promises in both directions and notes what comes out in a journal.
 * From task to promise, the end of a task is held back until a frame runs on the main thread, so
 * the tests drive frames before they look. From promise to task, the continuation runs at once,
 * within `Resolve` or `Reject`.
 */
#include "engine/core/PromiseHelpers.h"

#include "support/EngineTest.h"
#include "support/Journal.h"

#include <gmock/gmock.h>

#include <thread>

using Engine::Failure;
using Engine::Promise;
using Engine::Task;
using Engine::PromiseHelpers::PTT;
using Engine::PromiseHelpers::TTP;

namespace {

class PromiseHelpersTest : public EngineTest {
protected:
    auto NoteValue() {
        // The lambda holds its own copy of the journal, and its notes still show up in the member
        // that the tests read.
        return [journal = journal](int value) { journal.Note(std::to_string(value)); };
    }
    auto NoteFailure() {
        return [journal = journal](const Failure& failure) { journal.Note(failure.Message()); };
    }

    Journal journal;
};

} // namespace

TEST_F(PromiseHelpersTest, AnEndedTaskSettlesItsPromiseInTheNextFrame) {
    const Task<int> task = Task<int>::Start();
    task.Complete(7);

    const Promise<int> promise = TTP("Answer", task);
    promise.Done(NoteValue());
    EXPECT_EQ(promise.Name(), "Answer");
    // The task had ended before the promise was made, yet the handler waits for the frame and does
    // not run inside `Done`.
    EXPECT_EQ(journal.Take(), "");

    Frame();
    EXPECT_EQ(journal.Take(), "7");
}

TEST_F(PromiseHelpersTest, ATaskEndedElsewhereSettlesOnTheMainThread) {
    const Task<int> task = Task<int>::Start();
    // A default id belongs to no thread, so it serves as "not settled yet" in the wait below.
    std::thread::id settledOn;
    TTP("Answer", task).Done([&](int) { settledOn = std::this_thread::get_id(); });

    // Joining makes sure that the task has ended on the other thread before the main thread starts
    // to run frames.
    std::thread([task] { task.Complete(1); }).join();

    ASSERT_TRUE(FramesUntil([&] { return settledOn != std::thread::id(); }));
    EXPECT_EQ(settledOn, std::this_thread::get_id());
}

TEST_F(PromiseHelpersTest, FailuresKeepTheirOwnException) {
    const Task<> failed = Task<>::Start();
    const Task<> cancelled = Task<>::Start();
    TTP("Failed", failed).Catch(NoteFailure());
    TTP("Cancelled", cancelled).Catch(NoteFailure());
    // An empty task has no end to wait for, so its promise is rejected right away and the note is
    // there before any frame.
    TTP("Missing", Task<>()).Catch(NoteFailure());
    EXPECT_EQ(journal.Take(), "the task is missing");

    failed.Fail(std::runtime_error("401 Unauthorized"));
    cancelled.Cancel();
    Frame();

    EXPECT_EQ(journal.Take(), "401 Unauthorized the task was cancelled");
    // A task ends once; completing it after a failure throws.
    EXPECT_THROW(failed.Complete(), Engine::InvalidOperationError);
}

TEST_F(PromiseHelpersTest, APromiseEndsItsTask) {
    // `Resolve` and `Reject` work on constant handles, as these refer to the state of the promise
    // and do not hold it themselves.
    const Promise<int> resolving;
    const Promise<int> rejecting;
    PTT(resolving).ContinueWith(
        [&](const Task<int>::Outcome& outcome) { journal.Note(std::to_string(*outcome.Result)); });
    PTT(rejecting).ContinueWith([&](const Task<int>::Outcome& outcome) { journal.Note(outcome.Error->Message()); });

    resolving.Resolve(3);
    rejecting.Reject(std::runtime_error("gone"));

    EXPECT_EQ(journal.Take(), "3 gone");
    // No failure handler was added to the rejected promise, yet nothing is logged as unhandled,
    // because the task has taken the failure over.
    EXPECT_TRUE(log.Take(Engine::LogType::Exception).empty());
}
