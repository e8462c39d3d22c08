#pragma once

#include "engine/core/Time.h"

#include <optional>

/// A one-shot timer in game time, for a caller that polls.
class QxTimeout {
public:
    void Start(float seconds) { timeoutReachedAt = Engine::Time::Now() + seconds; }
    void Cancel() { timeoutReachedAt.reset(); }
    bool IsRunning() const { return timeoutReachedAt.has_value(); }

    /// True once, when the time is up.
    bool CheckTimeout() {
        if (!timeoutReachedAt || !Engine::Time::HasReached(*timeoutReachedAt)) {
            return false;
        }
        Cancel();
        return true;
    }

private:
    std::optional<double> timeoutReachedAt;
};
