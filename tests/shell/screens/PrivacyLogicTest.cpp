/*
 * Runs the consent screen inside a small screen manager and checks when the player may move on to
 * "Decision". Each test first stores the consent it needs, then calls Start, which builds both
 * screens and lets the manager begin. From there the tests tick the box, accept or wait, and read
 * the result from the visible screen and the stored preference. The last test captures the
 * addresses the screen would open.
 */
#include "shell/screens/PrivacyLogic.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "engine/core/OpenUrl.h"
#include "engine/core/Preferences.h"
#include "support/InterfaceTest.h"
#include "support/MockBackend.h"
#include "widgets/UIScreenManager.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

/// The consent screen, shown first, before "Decision".
class Privacy : public InterfaceTest {
public:
    // The opener set by the last test refers to a vector local to that test, so it must not stay
    // installed for later ones.
    ~Privacy() override { UseUrlOpener({}); }

protected:
    // A separate call and not part of a constructor, because stored consent, the backend and the
    // opener have to be in place before the screen's components start.
    void Start() {
        SceneObject& screen = AddRect(canvas->Object(), "InterstitialPrivacy", {390, 780}).Object();
        logic = screen.AddComponent<PrivacyLogic>();
        logic->Button = AddRect(screen, "Accept", {200, 48}).Object().AddComponent<Button>();
        logic->Toggle = AddRect(screen, "Consent", {52, 32}).Object().AddComponent<Toggle>();
        screen.AddComponent<UIScreen>();
        AddRect(canvas->Object(), "Decision", {390, 780}).Object().AddComponent<UIScreen>();
        const Ref<CanvasGroup> fade =
            AddRect(canvas->Object(), "Fade", {390, 780}).Object().AddComponent<CanvasGroup>();
        fade->Alpha = 0;
        manager = Spawn<UIScreenManager>();
        manager->fadeOverlay = fade;
        // The manager looks screens up by object name, so this must match the name given above.
        manager->InitialScreen = UIScreenManager::FindScreenByName("InterstitialPrivacy");
        // The first screen shows once the start-up has begun, and its components start in the frame after.
        Frames(4);
    }

    std::string Shown() const { return manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Name() : "none"; }

    Ref<PrivacyLogic> logic;
    Ref<UIScreenManager> manager;
};

TEST_F(Privacy, TheButtonWorksOnlyWhileTheBoxIsTickedAndAcceptingIsRemembered) {
    Start();
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    EXPECT_FALSE(logic->Button->Interactable);
    // A click on a disabled button must change neither the screen nor the stored preference.
    logic->Button->Click();
    Frame();
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    EXPECT_FALSE(Preferences::HasKey("PrivacyPolicyAccepted"));

    logic->Toggle->SetOn(true);
    Frame();
    EXPECT_TRUE(logic->Button->Interactable);
    // Unticking must take the permission back, so the button follows the box both ways.
    logic->Toggle->SetOn(false);
    Frame();
    EXPECT_FALSE(logic->Button->Interactable);

    logic->Toggle->SetOn(true);
    Frame();
    logic->AcceptPrivacyPolicy();
    Frame();
    EXPECT_EQ(Shown(), "Decision");
    EXPECT_EQ(Preferences::GetString("PrivacyPolicyAccepted"), "true");
}

TEST_F(Privacy, AnyOtherValueIsNoConsent) {
    // Only the exact text "true" counts as consent; a stored "yes" still leaves the screen up.
    Preferences::SetString("PrivacyPolicyAccepted", "yes");
    Start();
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    EXPECT_FALSE(PrivacyLogic::IsAccepted());
}

TEST_F(Privacy, AGivenConsentGoesOnToDecisionAtOnce) {
    Preferences::SetString("PrivacyPolicyAccepted", "true");
    Start();
    Frame();
    EXPECT_EQ(Shown(), "Decision");
    EXPECT_EQ(manager->fadeOverlay->Alpha, 0) << "without a fade";
}

TEST_F(Privacy, WithARestoredSessionLeavesTheWayToMainToTheStartUp) {
    // The backends need a tracking part as well; this one drops what it is given.
    class NoTracking : public Tovaro::IBackendTracking {
        void Track(const std::string&, const std::string&, const std::string&, int) override {}
        void Track(const std::string&, const std::string&, const std::string&, const std::string&, int) override {}
    };
    TApi::Initialise("game", [](const Tovaro::Game& game) {
        auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
        // A session handed out at load time stands for a player who is already signed in.
        ON_CALL(*made, LoadSession()).WillByDefault(testing::Return(Tovaro::Session{.Id = "s", .Me = {.Id = "u"}}));
        return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<NoTracking>()};
    });
    Preferences::SetString("PrivacyPolicyAccepted", "true");
    Start();
    // Extra frames give a wrong move to "Decision" time to show itself, since consent is already
    // stored.
    Frames(3);
    EXPECT_EQ(Shown(), "InterstitialPrivacy");
    TApi::Shutdown();
}

TEST_F(Privacy, ThePolicyOpensFromTheSettingsOrElseTheStatementThatComesWithTheGame) {
    std::vector<std::string> opened;
    UseUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Start();
    // No link has been put into the settings yet, so this first call must fall back to the local
    // file.
    logic->OpenPrivacyPolicy();
    // Works on a copy of the current settings, so that the link is the only value that changes.
    Settings settings = *Settings::Current();
    settings.Links.Privacy = "https://vorn.test/privacy";
    const Connection used = Settings::Use(settings);
    logic->OpenPrivacyPolicy();
    // Stops the test here if a call opened nothing, as the lines below index into the vector.
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_THAT(opened[0], testing::StartsWith("file:///"));
    EXPECT_THAT(opened[0], testing::EndsWith("/Docs/privacy.html"));
    EXPECT_EQ(opened[1], "https://vorn.test/privacy");
}

} // namespace
