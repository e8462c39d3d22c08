#include "kit/QxCommandRunner.h"

#include <functional>
#include <utility>

namespace {

/// Does nothing, or answers false, without a command. The copy keeps one alive that is replaced during the call.
template <class Result>
Result Call(std::shared_ptr<IQxCommand> command, Result (IQxCommand::*operation)()) {
    return command ? std::invoke(operation, command) : Result();
}

} // namespace

void QxCommandRunner::CancelAndAssign(std::shared_ptr<IQxCommand> command) {
    CancelIfExecuting();
    Command = std::move(command);
}

void QxCommandRunner::CancelAssignAndExecute(std::shared_ptr<IQxCommand> command) {
    CancelAndAssign(std::move(command));
    Execute();
}

void QxCommandRunner::Execute() {
    if (Command) {
        SetEnabled(true);
        Call(Command, &IQxCommand::Execute);
    }
}

void QxCommandRunner::Cancel() {
    Call(Command, &IQxCommand::Cancel);
}

void QxCommandRunner::Step() {
    if (IsExecuting()) {
        Call(Command, &IQxCommand::Step);
    }
}

bool QxCommandRunner::IsExecuting() {
    return Call(Command, &IQxCommand::IsExecuting);
}

bool QxCommandRunner::IsFinishedSuccessful() {
    return Call(Command, &IQxCommand::IsFinishedSuccessful);
}

bool QxCommandRunner::IsFinishedError() {
    return Call(Command, &IQxCommand::IsFinishedError);
}

void QxCommandRunner::Update() {
    Step();
    // Asking may run the command's last piece of work, which may assign and start another.
    if (const auto asked = Command; !IsExecuting() && Command == asked) {
        SetEnabled(false);
    }
}

void QxCommandRunner::OnTeardown() {
    CancelIfExecuting();
}

void QxCommandRunner::CancelIfExecuting() {
    if (IsExecuting()) {
        Cancel();
    }
}
