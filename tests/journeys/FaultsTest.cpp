/*
 * Plays whole journeys through the game's screens while something behind them fails: the server
 * process is killed, a login runs out, or the local database can't be read. Each test first signs
 * up and waits for matches, then causes its fault, and checks that the player gets a message, a
 * usable screen and a way back. What a fault writes to `log` is taken out again in the tests that
 * cause such entries, and some of it is checked. Tests that depend on controlling the server
 * process skip themselves when `servers.IsOwn()` is false.
 */
#include "backend/TApi.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "journeys/Journey.h"
#include "playfield/GameLoop.h"
#include "rules/Gameplay.h"
#include "shell/UIController.h"
#include "support/BoardPointer.h"
#include "support/TempFolder.h"
#include "widgets/UIWorking.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

using testing::Contains;
using testing::HasSubstr;

namespace {

using ServerAway = Journey;

/// A game server whose logins last two seconds.
struct ShortLogins {
    // The stream is a temporary, so it closes the file at the end of this statement, and the
    // settings are complete on disk before a server is given their path.
    ShortLogins() { std::ofstream(File) << "StandIn:\n  TokenExpirySeconds: 2\n"; }

    // Must stay above `File`: members are initialized in the order of their declaration, and
    // `File` reads `Folder.Path`.
    TempFolder Folder;
    std::filesystem::path File = Folder.Path / "short-logins.yaml";
};

// `ShortLogins` has to be the first base. Bases are constructed in this order, so the settings
// file exists before the `Journey` constructor passes its path to the server, and it is destroyed
// only after `Journey` is.
class ExpiredLogin : ShortLogins, public Journey {
protected:
    ExpiredLogin() : Journey({"--settings", File.string()}) {}

    /// The text of the shown field with this placeholder; empty when there is none.
    static std::string FieldText(std::string_view placeholder) {
        // A field that is there but empty gives the same result as a missing one, so only a
        // comparison with a non-empty text proves that the field is shown.
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Placeholder && field->Placeholder->Text == placeholder) {
                return field->Text();
            }
        }
        return {};
    }
};

// `Journey` still constructs its `servers`, but `StartGame` then takes the local backend instead
// of connecting to them.
class LocalFaults : public Journey {
protected:
    LocalFaults() : Journey({}, Where::LocalBackend) {}
};

/// Counts the frames that end with the busy indicator's spinner on show.
class SpinnerWatch : public Engine::Component {
public:
    int Frames = 0;

private:
    // Asks for the icon's state in the whole hierarchy, so a spinner under a hidden parent does
    // not count.
    void LateUpdate() override {
        const Engine::Ref<UIWorking> working = UIWorking::Instance();
        Frames += working && working->Icon && working->Icon->IsActiveInHierarchy() ? 1 : 0;
    }
};

} // namespace

// Leaves a turn unsent on the board, kills the server, and then tries three things that need it:
// sending the turn, starting a match and adding a friend.
TEST_F(ServerAway, EveryActionEndsInAMessageAndTheUnsentTurnWaitsForTheServersReturn) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "stops the game server";
    }
    SignUp("Ada");
    const GameList::Entry match = WaitForMyTurn();
    Tap(match.Name);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    // From here on these are the steps of `PlayATurn` without its last tap, because the turn must
    // still be unsent when the server goes away.
    Frames(60, 0.1);
    const VornCore::GameState& state = GameLoop::Instance()->GetGameState();
    const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
    ASSERT_FALSE(moves.empty());
    BoardPointer::Drag(moves[0].pos, moves[0].pos + moves[0].dir, [this] { Frame(); });
    Settle();
    ASSERT_TRUE(GameLoop::Instance()->uncommittedTurn);

    // `SIGKILL` cannot be caught, so the server gets no chance to finish requests or close its
    // connections in an orderly way.
    servers.StopServer(SIGKILL);
    Tap("confirm");
    // Both conditions count: a message over a busy indicator that never ends would fail here after
    // the time limit of `WaitUntil`.
    ASSERT_TRUE(WaitUntil([] { return ShowsMessage() && !IsBusy(); }));
    EXPECT_TRUE(Shows("There was an error sending our turn. Please try again later."));
    Snap("turn-not-sent");
    Tap("OK");
    EXPECT_TRUE(GameLoop::Instance()->uncommittedTurn) << "the turn waits on the board";

    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Main"));
    Tap("Start Another Game");
    ASSERT_TRUE(WaitUntil([] { return ShowsMessage() && !IsBusy(); })) << "a readable message, not a spinner";
    Snap("no-new-match");
    Tap("OK");

    Tap("icon-friends");
    ASSERT_TRUE(WaitForScreen("FriendsList"));
    Fill("Add a friend by name", "Bob");
    Tap("icon-add-friend");
    // No message is asked for here, only that the wait ends.
    ASSERT_TRUE(WaitUntil([] { return !IsBusy(); })) << "the screen stays usable";
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Main"));

    // Each failure was logged as well.
    EXPECT_THAT(log.Take(Engine::LogType::Exception), Contains(HasSubstr("Cannot reach the game server")));
    log.Take(Engine::LogType::Error);

    // Back again: the list comes back, and the turn is sent from where it waited.
    servers.RestartServer(SIGKILL);
    // Unlike `WaitOnTheLobby`, this never taps refresh, so the row has to show without the
    // player's help.
    ASSERT_TRUE(WaitUntil([&] { return MatchWith(match.Name).has_value(); }));
    Tap(match.Name);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Snap("server-back");
    // Both outcomes of opening the match again are accepted. The branch is needed because
    // `PlayATurn` first waits until no turn is uncommitted, and would run into its time limit with
    // one still on the board.
    if (GameLoop::Instance()->uncommittedTurn) {
        Tap("confirm");
    } else {
        PlayATurn();
    }
    ReturnToLobby();
    EXPECT_FALSE(ShowsMessage());
    // The realtime connections' attempts while the server was away.
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(ServerAway, OpeningAMatchOrRefreshingTheLobbyShowsTheWaitAndThenWhyNothingCame) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "stops the game server";
    }
    SignUp("Ada");
    const GameList::Entry match = WaitForMyTurn();
    servers.StopServer(SIGKILL);

    // `Name` labels both the snapshot and the failure messages of its round.
    struct Road {
        std::string Name;
        std::function<void()> Take;
    };
    SpinnerWatch& watch = Engine::Scene::Create("watch").AddComponent<SpinnerWatch>();
    for (const Road& road :
         {Road{"open-match", [&] { TapMatch(match.Id); }}, Road{"refresh", [&] { Tap("icon-refresh"); }}}) {
        // Starts from zero for each road, so that frames counted for opening the match cannot
        // vouch for the refresh.
        watch.Frames = 0;
        road.Take();
        ASSERT_TRUE(WaitUntil([] { return ShowsMessage() && !IsBusy(); })) << road.Name << ": no message";
        EXPECT_TRUE(Shows("Cannot reach the game server. Please check the connection and try again.")) << road.Name;
        // The wait above ends only once the game is no longer busy, so looking for the spinner now
        // would come too late. The count kept frame by frame tells whether it was shown.
        EXPECT_GT(watch.Frames, 0) << road.Name << ": no busy indicator while the game waited";
        EXPECT_EQ(ScreenShown(), "Main") << road.Name;
        Snap(road.Name);
        // Closes the message, or the next round's `ShowsMessage()` could be satisfied by this one.
        Tap("OK");
    }

    servers.RestartServer(SIGKILL);
    TapMatch(match.Id);
    EXPECT_TRUE(WaitForScreen("Playscreen")) << "the match opens once the server is back";
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(ExpiredLogin, LeadsBackToTheAccountScreensAndALoginBringsTheMatchesBack) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "needs logins that last two seconds";
    }
    SignUp("Ada");
    ASSERT_TRUE(WaitForTheFirstMatches());
    // `Linger` goes by real time: three seconds outlast the two that a login is good for.
    Linger(3);

    // Only the game starts anew. The servers keep running, so the account is still there to log in
    // to afterwards.
    RestartGame();
    ASSERT_TRUE(WaitForScreen("Login")) << "the stored login has run out";
    EXPECT_TRUE(WaitForText("You have been logged out. Please log in again."));
    // `SignUp` made this address from the name "Ada". The form has kept it, so only the password
    // is filled in below.
    EXPECT_EQ(FieldText("mail address"), "Ada@example.org");
    EXPECT_EQ(UIController::Instance()->playerName->Text, "") << "nothing else of the account stays";
    Snap("expired");
    Tap("OK");
    Fill("password", "correct horse");
    Snap("login");
    Tap("log in");
    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitForTheFirstMatches());
    EXPECT_TRUE(Shows("Ada"));
    Snap("back-in");
}

TEST_F(ExpiredLogin, InTheLobbyIsToldByTheNextRefreshOrAtOnceWhenTheConnectionCannotBeMadeAgain) {
    if (!servers.IsOwn()) {
        GTEST_SKIP() << "needs logins that last two seconds";
    }
    SignUp("Ada");
    ASSERT_TRUE(WaitForTheFirstMatches());
    Linger(3);
    Tap("icon-refresh");
    ASSERT_TRUE(WaitForScreen("Login")) << "the login form, not the title screen";
    EXPECT_TRUE(WaitForText("You have been logged out. Please log in again."));
    EXPECT_EQ(FieldText("mail address"), "Ada@example.org");
    Snap("refreshed");
    Tap("OK");
    Fill("password", "correct horse");
    Tap("log in");
    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitForTheFirstMatches());

    // The realtime connection outlives the login that opened it; once it drops, it cannot be made again.
    Linger(3);
    servers.RestartServer(SIGKILL);
    // Nothing is tapped between the restart and this wait: the lost connection alone has to lead
    // to the login form.
    ASSERT_TRUE(WaitForScreen("Login")) << "the lobby must not look alive while nothing reaches it";
    EXPECT_TRUE(WaitForText("You have been logged out. Please log in again."));
    EXPECT_EQ(FieldText("mail address"), "Ada@example.org");
    Snap("connection-refused");
    // The attempts made while the server was away.
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

TEST_F(LocalFaults, AnAccountLostWithAnUnreadableDatabaseLeadsToTheAccountScreensWithAMessage) {
    SignUp("Ada");
    ASSERT_TRUE(WaitForTheFirstMatches());
    // The backend is shut down before its file is replaced. `RestartGame` calls `Shutdown` once
    // more.
    TApi::Shutdown();
    // The JSON breaks off inside an array: the file exists but cannot be parsed, which is a
    // different case from a missing one.
    Engine::Files::Replace(Engine::Application().PersistentDataPath / "db-local.json", R"({"users": [)");

    RestartGame();
    ASSERT_TRUE(WaitForScreen("Login")) << "the stored login names an account that is gone";
    ASSERT_TRUE(WaitForText("You have been logged out. Please log in again."));
    EXPECT_EQ(UIController::Instance()->playerName->Text, "");
    Snap("logged-out");
    Tap("OK");
    Tap("icon-back");
    ASSERT_TRUE(WaitForScreen("Decision")) << "the title screen under the login form";
    Tap("Log in");
    ASSERT_TRUE(WaitForScreen("Login")) << "sent back while signed out";
    EXPECT_THAT(log.Take(Engine::LogType::Error), Contains(HasSubstr("kept as db-local.json.unreadable-1")));
    // Without `HasSubstr`, one entry has to equal this text exactly.
    EXPECT_THAT(log.Take(Engine::LogType::Exception), Contains("the session is not the local backend's"));
}
