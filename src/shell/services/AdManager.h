#pragma once

#include "kit/QxSingleton.h"

#include <optional>

/// Decides whether a match about to open from the lobby gets a house advert first, by the split test's mode.
class AdManager : public QxSingleton<AdManager> {
public:
    /// The player's opt-out as last read.
    bool DisabledByPlayer = false;

    bool DecideShowAd();

private:
    /// Matches opened without an advert since the last one, in `onceEveryGame`.
    int gameCounter = 0;
    /// Game time of the last advert in `onceEverySecond`; none until the first match starts the clock.
    std::optional<double> lastAdTimestamp;
};
