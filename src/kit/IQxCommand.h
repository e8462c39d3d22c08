#pragma once

/// Work that spans frames: executed once, then stepped every frame by whoever owns it. Main thread only.
///
/// Before `Execute` all three questions are false. Asking one may itself move the command on.
class IQxCommand {
public:
    virtual ~IQxCommand() = default;

    virtual void Execute() = 0;
    /// A cancelled command reports an error.
    virtual void Cancel() = 0;
    virtual void Step() = 0;

    virtual bool IsExecuting() = 0;
    virtual bool IsFinishedSuccessful() = 0;
    virtual bool IsFinishedError() = 0;
};
