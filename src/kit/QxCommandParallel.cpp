/*
 * Starts, steps and cancels a group of commands together and draws one result from theirs.
 * Execute, Cancel and Step call Check first, so an outcome that the commands have already reached
 * is settled before anything else happens to them.
 */
#include "kit/QxCommandParallel.h"

#include <algorithm>
#include <utility>

QxCommandParallel& QxCommandParallel::AddCommand(std::shared_ptr<IQxCommand> command) {
    if (command && IsIdle()) {
        commands.Add(std::move(command));
    }
    return *this;
}

void QxCommandParallel::Execute() {
    Check();
    if (IsIdle() && commands.Count() > 0) {
        Begin();
        std::ranges::for_each(commands, &IQxCommand::Execute);
    }
}

void QxCommandParallel::Cancel() {
    // If this check ends the group, the cancel below is skipped and that result stands.
    Check();
    if (IsUnderWay()) {
        std::ranges::for_each(commands, &IQxCommand::Cancel);
        Fail();
    }
}

void QxCommandParallel::Step() {
    Check();
    std::ranges::for_each(commands, &IQxCommand::Step);
}

void QxCommandParallel::Check() {
    if (!IsUnderWay()) {
        return;
    }
    bool hasAnyFailed = false;
    bool haveAllSucceeded = true;
    // No early exit: each command is asked on every check, since a question may move it on.
    for (const auto& command : commands) {
        hasAnyFailed |= command->IsFinishedError();
        haveAllSucceeded &= command->IsFinishedSuccessful();
        haveAllSucceeded &= !command->IsExecuting();
    }
    if (hasAnyFailed) {
        for (const auto& command : commands) {
            // Commands that have already ended keep their result.
            if (command->IsExecuting()) {
                command->Cancel();
            }
        }
        Fail();
    } else if (haveAllSucceeded) {
        Succeed();
    }
}
