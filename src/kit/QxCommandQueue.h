#pragma once

#include "kit/QxQueue.h"
#include "kit/detail/CommandBase.h"

#include <memory>

/// Runs commands one after another, and ends with an error at the first that reports one.
/// Every operation and question first hands over from a command that has stopped to the next.
class QxCommandQueue : public QxDetail::CommandBase {
public:
    /// Ignored without a command, and once the queue has been executed.
    QxCommandQueue& AddCommand(std::shared_ptr<IQxCommand> command);

    /// An empty queue stays idle.
    void Execute() override;
    void Cancel() override;
    void Step() override;

private:
    void Check() override;
    void ExecuteNext();

    QxQueue<std::shared_ptr<IQxCommand>> commands;
    /// Called only through a copy, since a command may make the queue let go of it.
    std::shared_ptr<IQxCommand> executingCommand;
};
