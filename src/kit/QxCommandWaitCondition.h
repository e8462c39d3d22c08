#pragma once

#include "kit/detail/CommandBase.h"

/// Succeeds at the first step or question that finds its condition true.
class QxCommandWaitCondition : public QxDetail::CommandBase {
public:
    void Execute() override {
        Begin();
        OnExecute();
    }

    /// Turns even a success into an error.
    void Cancel() override { Fail(); }
    void Step() override { Check(); }

protected:
    virtual bool IsCondition() = 0;
    virtual void OnExecute() {}

private:
    void Check() override {
        if (IsUnderWay() && IsCondition()) {
            Succeed();
        }
    }
};
