/*
 * Decides by a row of refusals and then by the configured mode. Matches refused by the
 * configuration, the tutorial or the player's opt-out move neither the counter nor the clock.
 * Since two modes record the call, ask once for each match.
 */
#include "shell/services/AdManager.h"

#include "config/VornConfig.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "kit/QxRandomHelper.h"
#include "playfield/Data.h"
#include "shell/services/SplitTestConfig.h"

bool AdManager::DecideShowAd() {
    const Engine::Ref<Data> data = Data::Instance();
    if (!VornConfig::global.AreAdsEnabled || (data && data->IsTutorialActive)) {
        return false;
    }
    DisabledByPlayer = Engine::Preferences::GetString("AdsDisabledByPlayer") == "true";
    if (DisabledByPlayer) {
        return false;
    }
    const SplitTestConfig& config = *SplitTestConfig::Instance();
    using Mode = SplitTestConfig::AdSelection;
    switch (config.Selection) {
    case Mode::always:
        return true;
    case Mode::randomChance:
        return QxRandomHelper::Next() <= config.AdChance;
    case Mode::onceEverySecond: {
        const double now = Engine::Time::Now();
        if (!lastAdTimestamp) {
            lastAdTimestamp = now;
            return false;
        }
        // With an `AdTimeOut` of 60 and an advert at 100, a call at 159 gets none; one at 160 does
        // and restarts the clock.
        if (now - *lastAdTimestamp < config.AdTimeOut) {
            return false;
        }
        lastAdTimestamp = now;
        return true;
    }
    case Mode::onceEveryGame:
        // With `GamesWithoutAds` at 2, two matches pass without an advert and the third gets one;
        // at 0 every match does.
        if (gameCounter >= config.GamesWithoutAds) {
            gameCounter = 0;
            return true;
        }
        ++gameCounter;
        return false;
    case Mode::never:
        break;
    }
    return false;
}
