#pragma once

#include "kit/QxSingleton.h"

/// The split test's settings for house adverts, set on the component in the scene. One made because the scene has
/// none holds zeros: no adverts.
class SplitTestConfig : public QxSingleton<SplitTestConfig> {
public:
    enum class AdSelection { never = 0, always = 1, randomChance = 2, onceEverySecond = 3, onceEveryGame = 4 };

    AdSelection Selection = AdSelection::never;
    /// The chance of an advert in `randomChance`, from 0 to 1.
    float AdChance = 0;
    /// Least seconds of game time between adverts in `onceEverySecond`.
    float AdTimeOut = 0;
    /// Matches opened without an advert between two adverts in `onceEveryGame`.
    int GamesWithoutAds = 0;
};
