#pragma once

#include "kit/QxSingleton.h"

/// Decides whether a match about to open from the lobby gets a house advert first, by the split test's mode.
class AdManager : public QxSingleton<AdManager> {
public:
    /// The player's opt-out as last read.
    bool DisabledByPlayer = false;

    bool DecideShowAd();
};
