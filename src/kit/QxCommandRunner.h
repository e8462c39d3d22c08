#pragma once

#include "engine/core/Component.h"
#include "kit/IQxCommand.h"

#include <memory>

/// Steps a command every frame, and switches itself off while none is executing. Destroying it cancels the command.
class QxCommandRunner : public Engine::Component, public IQxCommand {
public:
    /// May be replaced from within the command itself.
    std::shared_ptr<IQxCommand> Command;

    /// Cancels the present command only if it is executing.
    void CancelAndAssign(std::shared_ptr<IQxCommand> command);
    void CancelAssignAndExecute(std::shared_ptr<IQxCommand> command);

    void Execute() override;
    void Cancel() override;
    void Step() override;

    bool IsExecuting() override;
    bool IsFinishedSuccessful() override;
    bool IsFinishedError() override;

private:
    void Update() override;
    void OnTeardown() override;

    void CancelIfExecuting();
};
