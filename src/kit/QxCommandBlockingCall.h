#pragma once

#include "kit/detail/CommandBase.h"

#include <functional>
#include <utility>

/// Runs an action within `Execute`. If the action raises, the command reports an error and nothing is logged.
class QxCommandBlockingCall : public QxDetail::CommandBase {
public:
    explicit QxCommandBlockingCall(std::function<void()> executeCall) : executeCall(std::move(executeCall)) {}

    void Execute() override {
        try {
            executeCall();
            Succeed();
        } catch (...) {
            Fail();
        }
    }

    void Cancel() override {}
    void Step() override {}

private:
    std::function<void()> executeCall;
};
