/*
 * Turns a duration into a deadline in game time and waits for it.
 */
#pragma once

#include "engine/core/Time.h"
#include "kit/QxCommandWaitCondition.h"

/// Waits in game time, counted from `Execute`.
class QxCommandWaitSeconds : public QxCommandWaitCondition {
public:
    explicit QxCommandWaitSeconds(float timeout) : timeout(timeout) {}

private:
    bool IsCondition() override { return Engine::Time::HasReached(waitUntilTime); }
    // Set here and not in the constructor, so time spent queued does not count.
    void OnExecute() override { waitUntilTime = Engine::Time::Now() + timeout; }

    float timeout;
    double waitUntilTime = 0;
};
