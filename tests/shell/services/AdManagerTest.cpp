/*
 * Asks AdManager for a decision once per match opened and writes the answers as a string of "+"
 * and "-", which is compared with the pattern expected of each selection mode. The table test
 * loads an empty scene for every row to start with new objects, then sets up the mode, the chance
 * and the number of games without adverts. The mode that depends on time has a test of its own,
 * which passes game time between matches with Frame().
 */
#include "shell/services/AdManager.h"

#include "config/VornConfig.h"
#include "engine/core/Preferences.h"
#include "kit/QxRandomHelper.h"
#include "playfield/Data.h"
#include "shell/services/SplitTestConfig.h"
#include "support/EngineTest.h"

#include <functional>
#include <string>

namespace {

using Mode = SplitTestConfig::AdSelection;

class Adverts : public EngineTest {
protected:
    Adverts() {
        // Builds nothing; loading it clears away what the previous row put in the scene.
        Engine::Scene::Register("Blank", [] {});
        VornConfig::global.AreAdsEnabled = true;
        QxRandomHelper::Seed(7);
    }
    // The configuration is global and outlives the fixture, so a change would otherwise reach
    // later tests.
    ~Adverts() override { VornConfig::global = {}; }

    /// "+" for each of `count` matches opened that gets an advert, "-" for one that does not.
    static std::string Decisions(int count) {
        std::string decisions;
        for (int i = 0; i < count; ++i) {
            // Each call counts as a match opened and moves the manager's counters on, so the
            // length of the string matters as much as its order.
            decisions += AdManager::Instance()->DecideShowAd() ? '+' : '-';
        }
        return decisions;
    }
};

TEST_F(Adverts, EachModeDecidesInItsOwnWay) {
    struct Case {
        const char* Name;
        Mode Selection;
        float AdChance = 0;
        int GamesWithoutAds = 0;
        std::function<void()> Before;
        std::string Expected;
    };
    // Two games without adverts give "--+", and 0 gives an advert every time. "never" has a chance
    // of 1 and "always" a chance of 0 to show that neither looks at it.
    const Case cases[] = {
        {"never", Mode::never, 1, 0, {}, "------"},
        {"always", Mode::always, 0, 0, {}, "++++++"},
        {"an unknown mode", static_cast<Mode>(9), 1, 0, {}, "------"},
        {"once every third game", Mode::onceEveryGame, 0, 2, {}, "--+--+--+"},
        {"once every game", Mode::onceEveryGame, 0, 0, {}, "++++"},
        {"a sure chance", Mode::randomChance, 1, 0, {}, "++++++++++"},
        {"no chance", Mode::randomChance, 0, 0, {}, "----------"},
        {"switched off by the player", Mode::always, 0, 0,
         [] { Engine::Preferences::SetString("AdsDisabledByPlayer", "true"); }, "---"},
        {"in the tutorial", Mode::always, 0, 0, [] { Spawn<Data>()->IsTutorialActive = true; }, "---"},
        {"switched off in the game's settings", Mode::always, 0, 0, [] { VornConfig::global.AreAdsEnabled = false; },
         "---"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        // Fresh counters and settings for each case.
        Engine::Scene::Load("Blank");
        // Preferences and the global configuration are not part of the scene, so loading "Blank"
        // does not reset them.
        Engine::Preferences::DeleteKey("AdsDisabledByPlayer");
        VornConfig::global.AreAdsEnabled = true;
        SplitTestConfig& config = *SplitTestConfig::Instance();
        config.Selection = each.Selection;
        config.AdChance = each.AdChance;
        config.GamesWithoutAds = each.GamesWithoutAds;
        // Runs after the row's settings so that it can override them. Calling an empty
        // std::function would throw, hence the test.
        if (each.Before) {
            each.Before();
        }
        Frame();
        EXPECT_EQ(Decisions(static_cast<int>(each.Expected.size())), each.Expected);
    }
}

TEST_F(Adverts, OnceEverySecondStartsItsClockWithTheFirstMatch) {
    Engine::Scene::Load("Blank");
    SplitTestConfig& config = *SplitTestConfig::Instance();
    config.Selection = Mode::onceEverySecond;
    config.AdTimeOut = 60;
    AdManager& ads = *AdManager::Instance();
    std::string decisions;
    // Game time between one match opened and the next.
    for (const double wait : {0.0, 70.0, 30.0, 30.0, 1.0, 100.0}) {
        if (wait > 0) {
            Frame(wait);
        }
        decisions += ads.DecideShowAd() ? '+' : '-';
    }
    // The matches open at 0, 70, 100, 130, 131 and 231 seconds. The first starts the clock; 70 is
    // past the 60 and restarts it, 100 is 30 later, 130 is 60 later and enough, 131 is 1 later and
    // 231 is 101 later.
    EXPECT_EQ(decisions, "-+-+-+");
}

} // namespace
