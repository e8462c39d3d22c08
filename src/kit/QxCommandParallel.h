#pragma once

#include "kit/QxList.h"
#include "kit/detail/CommandBase.h"

#include <memory>

/// Runs commands side by side. Succeeds when all have; when one reports an error, cancels the rest and does too.
class QxCommandParallel : public QxDetail::CommandBase {
public:
    /// Ignored without a command, and once the parallel has been executed.
    QxCommandParallel& AddCommand(std::shared_ptr<IQxCommand> command);

    /// An empty parallel stays idle.
    void Execute() override;
    /// Cancels the commands that have finished too.
    void Cancel() override;
    void Step() override;

private:
    void Check() override;

    QxList<std::shared_ptr<IQxCommand>> commands;
};
