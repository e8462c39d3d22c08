/*
 * Checks the advert screen in two parts: the static countdown text for fixed times, and the order
 * in which the component picks its adverts. The second part drives the component through its
 * object's activation, lets a frame run, and then reads the chosen advert back from it.
 */
#include "shell/screens/AdLogic.h"

#include "engine/core/Resources.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace {

using Adverts = EngineTest;

TEST_F(Adverts, TheCountdownShowsMinutesAndTwoDigitSeconds) {
    // Fractions are cut off, not rounded: 12.9 reads 0:12. A time below zero is held at 0:00.
    for (const auto& [secondsLeft, text] : {std::pair{12.9f, "0:12"}, std::pair{10.0f, "0:10"}, std::pair{7.3f, "0:07"},
                                            std::pair{0.0f, "0:00"}, std::pair{-0.5f, "0:00"}}) {
        EXPECT_EQ(AdLogic::CountdownText(secondsLeft), text) << secondsLeft;
    }
}

TEST_F(Adverts, EveryAdvertIsShownOnceBeforeAnyIsShownAgain) {
    // The screen is shown at once, and then again and again.
    Engine::SceneObject& screen = Engine::Scene::Create("InterstitialAd");
    AdLogic& logic = screen.AddComponent<AdLogic>();
    ASSERT_EQ(logic.Ads.size(), 14U);
    std::set<std::string> shown;
    // With 14 adverts this makes 34 showings: the first 14 must all differ, the other 20 may
    // repeat.
    for (std::size_t showing = 0; showing < logic.Ads.size() + 20; ++showing) {
        if (showing > 0) {
            screen.SetActive(false);
            screen.SetActive(true);
        }
        Frame();
        const AdLogic::Ad& ad = logic.selectedAd;
        if (showing < logic.Ads.size()) {
            EXPECT_TRUE(shown.insert(ad.gameName).second) << ad.gameName << " came twice";
            EXPECT_TRUE(std::filesystem::is_regular_file(Engine::Resources::PathOf(ad.picture))) << ad.picture;
        } else {
            EXPECT_TRUE(shown.contains(ad.gameName)) << "then any of them";
        }
    }
}

} // namespace
