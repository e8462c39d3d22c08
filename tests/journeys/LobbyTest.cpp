#include "config/VornConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "journeys/Journey.h"
#include "playfield/Data.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace {

/// The lobby and the screens that stack over it, on either backend.
class Lobby : public Journey, public testing::WithParamInterface<Journey::Where> {
protected:
    Lobby() : Journey({}, GetParam()) {}

    bool OnTheGameServer() const { return GetParam() == Where::GameServer; }

    /// The text of the shown field with this placeholder; empty when there is none.
    static std::string FieldText(std::string_view placeholder) {
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Placeholder && field->Placeholder->Text == placeholder) {
                return field->Text();
            }
        }
        return {};
    }
};

using DeveloperMode = Journey;

/// A key pressed as a keyboard sends it: the key, and the character it types.
void Press(Engine::Key key, const std::string& typed = {}) {
    Engine::Input::Inject(Engine::KeyDown{key});
    if (!typed.empty()) {
        Engine::Input::Inject(Engine::TextTyped{typed});
    }
}

void Release(Engine::Key key) {
    Engine::Input::Inject(Engine::KeyUp{key});
}

} // namespace

TEST_P(Lobby, TheMenuOffersToGiveUpOnlyOverTheMatchThatItEnds) {
    SignUp(servers.Named("Ada"));
    ASSERT_TRUE(WaitForTheFirstMatches());
    const GameList::Entry match = WaitForMyTurn();
    TapMatch(match.Id);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Tap("icon-menu");
    ASSERT_TRUE(WaitForScreen("Menu"));
    EXPECT_TRUE(FindButton("give up"));
    Tap("how to play");
    ASSERT_TRUE(WaitForScreen("Rules"));
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Menu"));
    EXPECT_TRUE(FindButton("give up")) << "back from the rules, still over the match";
    Snap("menu-over-match");

    // Back in the lobby, the match last opened is still in the game's memory; the menu must not reach it.
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Main"));
    Tap("icon-menu");
    ASSERT_TRUE(WaitForScreen("Menu"));
    Snap("menu-over-lobby");
    EXPECT_FALSE(FindButton("give up")) << "the lobby has no match to give up";
    EXPECT_TRUE(FindButton("log out"));
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitUntil([&] { return MatchWithId(match.Id).has_value(); }));
    EXPECT_FALSE(MatchWithId(match.Id)->IsFinished);
    // The backend inside the game keeps no notifications, which the menu asks about.
    log.Take(Engine::LogType::Exception);
}

TEST_P(Lobby, AWrongPasswordIsTheFormsOwnErrorAndKeepsWhatWasTyped) {
    SignUp(servers.Named("Ada"));
    Tap("icon-menu");
    Tap("log out");
    ASSERT_TRUE(WaitForScreen("Decision"));
    Tap("Log in");
    ASSERT_TRUE(WaitForScreen("Login"));
    Fill("mail address", servers.Named("Ada") + "@example.org");
    Fill("password", "wrong horse");
    Tap("log in");
    ASSERT_TRUE(WaitUntil([] { return ShowsMessage() && !IsBusy(); }));
    EXPECT_TRUE(Shows(OnTheGameServer() ? "Invalid credentials." : "invalid login"));
    Snap("wrong-password");
    Tap("OK");
    Settle();
    EXPECT_EQ(ScreenShown(), "Login") << "a refused log-in is no expired session";
    EXPECT_EQ(FieldText("mail address"), servers.Named("Ada") + "@example.org");
    EXPECT_EQ(FieldText("password"), "wrong horse");

    Fill("password", "correct horse");
    Tap("log in");
    ASSERT_TRUE(WaitForScreen("Main"));
    EXPECT_TRUE(WaitForText(servers.Named("Ada")));
    log.Take(Engine::LogType::Exception);
}

TEST_P(Lobby, AFriendThatCannotBeAddedIsToldAndTheNameStaysToMend) {
    SignUp(servers.Named("Ada"));
    Tap("icon-friends");
    ASSERT_TRUE(WaitForScreen("FriendsList"));
    Fill("Add a friend by name", "Nobody Here");
    Tap("icon-add-friend");
    const std::string reason = OnTheGameServer() ? "No valid ID or username was provided." : "cannot find user";
    ASSERT_TRUE(WaitForText(reason)) << "the server's reason, in a toast";
    Snap("unknown-friend");
    EXPECT_EQ(FieldText("Add a friend by name"), "Nobody Here");
    log.Take(Engine::LogType::Exception);
}

INSTANTIATE_TEST_SUITE_P(, Lobby, testing::Values(Journey::Where::LocalBackend, Journey::Where::GameServer),
                         [](const testing::TestParamInfo<Journey::Where>& where) {
                             return where.param == Journey::Where::LocalBackend ? "OnTheLocalBackend"
                                                                                : "OnTheGameServer";
                         });

TEST_F(DeveloperMode, KeysLeaveTheTutorialAlone) {
    Engine::Application().IsEditor = true;
    LoadGame();
    ASSERT_TRUE(WaitForScreen("InterstitialPrivacy"));
    TapSwitch();
    Tap("accept");
    ASSERT_TRUE(WaitForScreen("Decision"));
    Tap("I'm new here");
    ASSERT_TRUE(WaitUntil([] { return Data::Instance() && Data::Instance()->IsTutorialActive; }));
    Settle();
    // F12, which a developer also presses for a screenshot, and which would log out under the tutorial's panel.
    Press(Engine::Key::F12);
    Frame();
    Release(Engine::Key::F12);
    Settle();
    Snap("tutorial");
    EXPECT_NE(ScreenShown(), "Decision");
    EXPECT_TRUE(Data::Instance()->IsTutorialActive);
}

TEST_F(DeveloperMode, KeysWaitWhileThePlayerTypes) {
    // The game as "--dev" opens it, with the screen test's match switched on.
    Engine::Application().IsEditor = true;
    const bool wasTestEnabled = VornConfig::global.IsTestEnabled;
    VornConfig::global.IsTestEnabled = true;
    LoadGame();
    SignUp(servers.Named("Tom"));
    Tap("icon-menu");
    Tap("log out");
    ASSERT_TRUE(WaitForScreen("Decision"));
    Tap("Log in");
    ASSERT_TRUE(WaitForScreen("Login"));
    Fill("mail address", servers.Named("Tom") + "@example.org");
    // "T" for the screen test's match, and F12, which logs out and wipes the backend inside the game.
    Press(Engine::Key::T, "T");
    Frame();
    Release(Engine::Key::T);
    Press(Engine::Key::F12);
    Frame();
    Release(Engine::Key::F12);
    Settle();
    Snap("typed");
    EXPECT_EQ(ScreenShown(), "Login");
    const Engine::Ref<Data> data = Data::Instance();
    EXPECT_FALSE(data && data->TovaroRunningGame && data->TovaroRunningGame->Id == "test");
    ASSERT_EQ(Shown<Engine::InputField>().size(), 2U);
    EXPECT_EQ(Shown<Engine::InputField>().front()->Text(), servers.Named("Tom") + "@example.orgT");

    // Once a tap beside the field has taken the keyboard from it, the keys are the developer's again.
    for (const Engine::Ref<Engine::Label>& label : Shown<Engine::Label>()) {
        if (label->Text == "Log in") {
            Click(label->Object());
            break;
        }
    }
    ASSERT_FALSE(Engine::EventSystem::Selected()) << "no field has the keyboard";
    Press(Engine::Key::F12);
    Frame();
    Release(Engine::Key::F12);
    EXPECT_TRUE(WaitForScreen("Decision"));
    VornConfig::global.IsTestEnabled = wasTestEnabled;
}
