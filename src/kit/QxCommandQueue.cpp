/*
 * Works through a line of commands, holding the current one in executingCommand. Check makes the
 * handover: it drops a command that has stopped, then fails, succeeds or starts the next.
 */
#include "kit/QxCommandQueue.h"

#include <utility>

QxCommandQueue& QxCommandQueue::AddCommand(std::shared_ptr<IQxCommand> command) {
    if (command && IsIdle()) {
        commands.Enqueue(std::move(command));
    }
    return *this;
}

void QxCommandQueue::Execute() {
    Check();
    if (IsIdle() && commands.Count() > 0) {
        Begin();
        ExecuteNext();
    }
}

void QxCommandQueue::Cancel() {
    // May already start the next command, which is then the one cancelled.
    Check();
    // Let go of it now: one that has already succeeded would turn the error into a success at the next check.
    if (const auto command = std::exchange(executingCommand, nullptr)) {
        command->Cancel();
        Fail();
    }
}

void QxCommandQueue::Step() {
    Check();
    if (const auto command = executingCommand) {
        command->Step();
    }
}

void QxCommandQueue::Check() {
    const auto command = executingCommand;
    if (!command || command->IsExecuting()) {
        return;
    }
    // Cleared before the outcome is set, so a finished queue holds no command and later checks
    // return at once.
    executingCommand = nullptr;
    if (command->IsFinishedError()) {
        Fail();
    } else if (commands.Count() == 0) {
        Succeed();
    } else {
        // One handover per check, even if the next command ends within its Execute.
        ExecuteNext();
    }
}

void QxCommandQueue::ExecuteNext() {
    const auto command = commands.Dequeue();
    executingCommand = command;
    command->Execute();
}
