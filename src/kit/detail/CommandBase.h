#pragma once

#include "kit/IQxCommand.h"

namespace QxDetail {

/// The answers that a command keeps to the three questions.
class CommandBase : public IQxCommand {
public:
    bool IsExecuting() override { return Checked(isExecuting); }
    bool IsFinishedSuccessful() override { return Checked(isFinishedSuccessful); }
    bool IsFinishedError() override { return Checked(isFinishedError); }

protected:
    /// Brings the answers up to date; runs before each question.
    virtual void Check() {}

    bool IsIdle() const { return !isExecuting && !isFinishedSuccessful && !isFinishedError; }
    bool IsUnderWay() const { return isExecuting; }

    /// Leaves an earlier outcome standing.
    void Begin() { isExecuting = true; }
    void Succeed() { Finish(true); }
    void Fail() { Finish(false); }

private:
    bool Checked(const bool& answer) {
        Check();
        return answer;
    }

    void Finish(bool isSuccess) {
        isExecuting = false;
        isFinishedSuccessful = isSuccess;
        isFinishedError = !isSuccess;
    }

    bool isExecuting = false;
    bool isFinishedSuccessful = false;
    bool isFinishedError = false;
};

} // namespace QxDetail
