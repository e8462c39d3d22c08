#pragma once

#include "kit/QxCommandWaitCondition.h"

#include <functional>
#include <utility>

/// Waits for a function to return true. It may be called several times a frame.
class QxCommandWaitConditionCallback : public QxCommandWaitCondition {
public:
    explicit QxCommandWaitConditionCallback(std::function<bool()> condition) : condition(std::move(condition)) {}

private:
    bool IsCondition() override { return condition(); }

    std::function<bool()> condition;
};
