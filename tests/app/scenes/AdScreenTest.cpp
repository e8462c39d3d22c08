/*
 * Follows one advert from its countdown to the player switching adverts off. The fixture records
 * opened addresses, and Show waits out the fade before the test clicks anything. The expected name
 * and address are read from the AdLogic on the screen, so the test holds whichever advert was
 * selected.
 */
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "shell/screens/AdLogic.h"
#include "support/GameWindow.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// The game in a window without a display, on its advert screen.
class AdScreen : public GameWindowTest {
protected:
    AdScreen() {
        Engine::UseUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        LoadGame();
    }

    ~AdScreen() override { Engine::UseUrlOpener({}); }

    /// Goes to the screen and waits until the fade is over.
    void Show(std::string_view name) {
        // One frame runs before the overlay is first looked at, so the change of screen can begin;
        // the wait then ends when the overlay stops blocking input.
        UIScreenManager& manager = *UIScreenManager::Instance();
        manager.GotoScreen(UIScreenManager::FindScreenByName(name));
        Frame();
        EXPECT_TRUE(FramesUntil([&] { return !manager.fadeOverlay->BlocksInput; }));
    }

    static Engine::SceneObject& Find(std::string_view path) {
        const Engine::Ref<Engine::SceneObject> found =
            UIScreenManager::FindScreenByName("InterstitialAd")->Object().FindChild(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }

    // Reads the label afresh on each call, so it can be compared before and after time passes.
    std::string Countdown() { return Find("Body/Countdown").GetComponent<Engine::Label>()->Text; }

    /// Clicks the middle of an object of the advert screen.
    void Click(std::string_view path) { GameWindowTest::Click(Find(path)); }

    std::vector<std::string> opened;
};

TEST_F(AdScreen, TheAdvertCountsDownOpensItsPageAndCanBeSwitchedOff) {
    Show("InterstitialAd");
    const AdLogic& logic = *UIScreenManager::FindScreenByName("InterstitialAd")->Object().GetComponent<AdLogic>();
    const Engine::Button& next = *Find("Body/continue").GetComponent<Engine::Button>();
    EXPECT_FALSE(next.IsInteractable());
    // Frames have already run in Show, so the count may have dropped below 5, but it must not have
    // reached zero.
    EXPECT_THAT(Countdown(), testing::MatchesRegex("0:0[1-5]"));
    EXPECT_EQ(Find("Body/Name").GetComponent<Engine::Label>()->Text, logic.selectedAd.gameName);

    Click("Body/Advert");
    EXPECT_THAT(opened, ElementsAre(logic.selectedAd.urlGeneric));

    // Sixty steps of 0.1 make 6 seconds, more than the highest start of 5, so the countdown is
    // over and the button is enabled.
    Frames(60, 0.1);
    EXPECT_EQ(Countdown(), "0:00");
    EXPECT_TRUE(next.IsInteractable());
    Snapshot("InterstitialAd");

    Click("Body/no more adverts");
    EXPECT_EQ(Engine::Preferences::GetString("AdsDisabledByPlayer"), "true");
    EXPECT_TRUE(FramesUntil([] { return UIScreenManager::Instance()->GetVisibleScreen()->Name() == "Playscreen"; }));
}

} // namespace
