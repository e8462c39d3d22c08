/*
 * Follows a player's action through the controller to its outcome: local checks, backend call,
 * screen, modal text, form contents and tracked events. The fixture installs the backend factory,
 * builds the screens, modal and fields in a scene, wires them to the controller and then runs a
 * few frames; its destructor takes down what is process-wide. Tests gain a session either through
 * DoLogin or by assigning TApi::Session, which skips the login's events and screen change. Screens
 * change through a fade, so a test reads the current one through Shown, which plays the fade out
 * and moves the clock with it.
 */
#include "shell/UIController.h"

#include "backend/TApi.h"
#include "config/Settings.h"
#include "config/VornConfig.h"
#include "engine/core/OpenUrl.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"
#include "support/TrackingJournal.h"
#include "widgets/UIModal.h"
#include "widgets/UIScreenManager.h"
#include "widgets/UIWorking.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Engine;
using testing::_;
using testing::Return;

namespace {

// The account name "mira" and the player name "Mira" differ in one letter, so a check can tell
// which of them the header shows. The space and the slash in the session id are there to be
// escaped in the forum link.
const Tovaro::Session Mira{.Id = "s mira/1",
                           .Me = {.Id = "u-mira", .Name = "mira", .Player = {.Id = "p-mira", .Name = "Mira"}}};

// The promise is rejected before it is handed out, so the controller's failure path runs inside
// the call under test. Checks made without a frame in between rely on that.
template <class T>
Promise<T> Failed(const std::string& message) {
    return Promise<T>::Rejected(std::runtime_error(message));
}

/// The lobby's controller on the account and lobby screens, against a scripted backend that starts without a session.
class Lobby : public InterfaceTest {
public:
    // The opener set by a test refers to that test's locals and the backend factory captures this
    // fixture, so neither may be left in place for the next test.
    ~Lobby() override {
        UseUrlOpener({});
        TApi::Shutdown();
    }

protected:
    Lobby() {
        // The tutorial steps are global and would carry over from one test to the next. Empty is
        // also a case of its own: a tutorial without a last step.
        VornConfig::tutorial.clear();
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            // Taken before the ownership moves to TApi. The pointer merely observes and must not
            // be used after Shutdown.
            backend = made.get();
            ON_CALL(*backend, Logout(_)).WillByDefault(Return(Promise<>::Resolved()));
            ON_CALL(*backend, GetRating(_, _)).WillByDefault(Return(Promise<int>::Resolved(1562)));
            return TApi::Backends{.Main = std::move(made), .Tracking = std::make_unique<TrackingJournal>(tracked)};
        });
        // The object names serve as keys: FindScreenByName looks screens up by them and Shown
        // reports them.
        for (const char* name : {"Decision", "Login", "Registration", "Main", "Playscreen", "InterstitialAd"}) {
            AddRect(canvas->Object(), name, {100, 100}).Object().AddComponent<UIScreen>();
        }
        const Ref<CanvasGroup> fade =
            AddRect(canvas->Object(), "Fade", {390, 780}).Object().AddComponent<CanvasGroup>();
        fade->Alpha = 0;
        manager = Spawn<UIScreenManager>();
        manager->fadeOverlay = fade;
        manager->InitialScreen = UIScreenManager::FindScreenByName("Registration");

        SceneObject& modalObject = AddRect(canvas->Object(), "Modal", {300, 200}).Object();
        auto& text = AddRect(modalObject, "Text", {300, 100}).Object().AddComponent<Label>();
        modal = modalObject.AddComponent<UIModal>();
        modal->Text = text;
        working = Spawn<UIWorking>();
        data = Spawn<Data>();

        lobby = Spawn<UIController>();
        lobby->inputLoginName = Field("LoginName");
        lobby->inputLoginPass = Field("LoginPass");
        lobby->inputSignupName = Field("SignupName");
        lobby->inputSignupMail = Field("SignupMail");
        lobby->inputSignupPass = Field("SignupPass");
        lobby->inputSignupPassRepeat = Field("SignupPassRepeat");
        lobby->playerName = AddRect(canvas->Object(), "Name", {100, 20}).Object().AddComponent<Label>();
        lobby->playerRating = AddRect(canvas->Object(), "Rating", {100, 20}).Object().AddComponent<Label>();
        QxMessenger::AddListener("gamelist.refresh", canvas, heard.Noting("gamelist.refresh"));
        // No frame has run up to here, so the components start with all their references already
        // wired.
        Frames(3);
    }

    Ref<InputField> Field(std::string name) {
        return AddRect(canvas->Object(), std::move(name), {200, 40}).Object().AddComponent<InputField>();
    }

    void FillSignup(const std::string& name, const std::string& mail, const std::string& password,
                    const std::string& repeat) {
        lobby->inputSignupName->SetText(name);
        lobby->inputSignupMail->SetText(mail);
        lobby->inputSignupPass->SetText(password);
        lobby->inputSignupPassRepeat->SetText(repeat);
    }

    // Sets defaults, not expectations, so it can be called again for each row of a table. An
    // EXPECT_CALL without an action of its own still answers with these values and adds just the
    // count.
    void Answers(bool isNameFree, bool isMailFree) {
        ON_CALL(*backend, IsUsernameAvailable(_, _)).WillByDefault(Return(Promise<bool>::Resolved(isNameFree)));
        ON_CALL(*backend, IsMailAvailable(_, _)).WillByDefault(Return(Promise<bool>::Resolved(isMailFree)));
    }

    /// After the fade, if the change makes one.
    std::string Shown() {
        // Twelve frames of 0.25 s move the clock on by three seconds, so timed work of the
        // controller, such as tracking the platform, can run in here as well.
        Frames(12, 0.25);
        return manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Name() : "none";
    }

    // A hidden modal keeps its last text, so the text counts only while the modal is active.
    std::string Modal() const { return modal->Object().IsActive() ? modal->Text->Text : "(hidden)"; }

    testing::NiceMock<MockBackend>* backend = nullptr;
    Journal tracked;
    Journal heard;
    Ref<UIScreenManager> manager;
    Ref<UIModal> modal;
    Ref<UIWorking> working;
    Ref<Data> data;
    Ref<UIController> lobby;
};

TEST_F(Lobby, ALoginGoesToMainWithTheNameAndEmptiesTheForm) {
    EXPECT_CALL(*backend, LoginByMail("mira@example.org", "secret12"))
        .WillOnce(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    lobby->DoLogin("mira@example.org", "secret12");
    // No frame has passed yet: with the answer already there, the name is set within DoLogin
    // itself. It is the player name, not the account name.
    EXPECT_EQ(lobby->playerName->Text, "Mira");
    EXPECT_EQ(Shown(), "Main");
    EXPECT_EQ(heard.Take(), "gamelist.refresh");
    EXPECT_EQ(lobby->inputLoginName->Text(), "");
    EXPECT_EQ(lobby->inputLoginPass->Text(), "");
    // Compared as a substring because the seconds spent in Shown leave room for further events
    // after the login's own.
    EXPECT_THAT(tracked.Take(), testing::HasSubstr("me:Linux/PrivacyPolicyAccepted/unknown"));
    EXPECT_FALSE(working->IsWorking());
}

TEST_F(Lobby, AFailedLoginShowsTheRecordedErrorOrElseItsOwnAndKeepsTheTypedText) {
    struct Case {
        std::optional<Tovaro::Error> Recorded;
        std::string Shown;
    };
    // The first row's recorded text wins over the promise's message. With no recorded error, or
    // with one whose text is empty, the promise's message is shown instead.
    for (const Case& test :
         {Case{Tovaro::Error{.Type = Tovaro::ErrorType::UNKNOWN, .Text = "invalid login"}, "invalid login"},
          Case{std::nullopt, "Could not connect to the server"},
          Case{Tovaro::Error{.Type = Tovaro::ErrorType::UNKNOWN}, "Could not connect to the server"}}) {
        ON_CALL(*backend, GetError()).WillByDefault(Return(test.Recorded));
        ON_CALL(*backend, LoginByMail(_, _))
            .WillByDefault(Return(Failed<Tovaro::Session>("Could not connect to the server")));
        lobby->DoLogin("mira@example.org", "secret12");
        EXPECT_EQ(Modal(), test.Shown);
        EXPECT_EQ(Shown(), "Registration");
        EXPECT_EQ(lobby->inputLoginName->Text(), "mira@example.org");
        EXPECT_EQ(lobby->inputLoginPass->Text(), "secret12");
        EXPECT_FALSE(working->IsWorking()) << "the busy indicator does not stay";
        // The second and third rows expect the same text, so a modal left open would let the third
        // pass without showing anything.
        modal->Hide();
    }
    EXPECT_THAT(log.Take(LogType::Exception), testing::Contains("Could not connect to the server"));
}

TEST_F(Lobby, SignUpChecksLocallyInOrderThenAsksWhetherNameAndMailAreFree) {
    struct Case {
        const char* Name;
        const char* Mail;
        const char* Password;
        const char* Repeat;
        bool IsNameFree;
        bool IsMailFree;
        const char* Message;
        // True where the input passes the local checks, so that the backend is asked once about
        // the name. In the other rows it must not be asked at all.
        bool IsAsked;
    };
    // One character above the limit of 128.
    const std::string tooLong(129, 'm');
    // A row that breaks two rules fixes their order: "mi" with "mira@" is too short a name and a
    // bad mail, and the mail is reported. " mi" has three characters, so it passes the length
    // check and fails on its space. "secret1" is one character short of eight.
    const Case cases[] = {
        {"mira", "mira@example.org", "secret12", "secret13", true, true, "The passwords do not match.", false},
        {"mi", "mira@", "secret12", "secret12", true, true, "Invalid mail address. Please try another one.", false},
        {"mi", "mira@example.org", "secret12", "secret12", true, true,
         "Invalid username. You need at least 3 characters.", false},
        {" mi", "mira@example.org", "secret12", "secret12", true, true,
         "Invalid username. It contains invalid characters.", false},
        {tooLong.c_str(), "mira@example.org", "secret12", "secret12", true, true,
         "Invalid username. You can use at most 128 characters.", false},
        {"mira", "mira@example.org", "secret1", "secret1", true, true,
         "Invalid password. You need at least 8 characters.", false},
        {"mira", "mira@example.org", "secret12", "secret12", false, true,
         "Username is already in use. Please try another one.", true},
        {"mira", "mira@example.org", "secret12", "secret12", true, false,
         "Mail is already in use. Please try another one.", true},
    };
    for (const Case& test : cases) {
        Answers(test.IsNameFree, test.IsMailFree);
        EXPECT_CALL(*backend, IsUsernameAvailable(_, _)).Times(test.IsAsked ? 1 : 0);
        EXPECT_CALL(*backend, Signup(_, _, _)).Times(0);
        FillSignup(test.Name, test.Mail, test.Password, test.Repeat);
        lobby->DoRegister();
        Frame();
        EXPECT_EQ(Modal(), test.Message) << test.Name << " " << test.Mail;
        EXPECT_EQ(lobby->inputSignupName->Text(), test.Name);
        // Settles this row's call counts before the next row sets different ones, so a failure is
        // reported for the row that caused it. The answers given through ON_CALL stay.
        testing::Mock::VerifyAndClearExpectations(backend);
        modal->Hide();
    }
}

TEST_F(Lobby, WithNameAndMailBothTakenTheSignUpTriesToFinishThePlayersOwnAccount) {
    // An account begun by a sign-up that the server did not see to its end: the password tells whose it is.
    const Promise<bool> name;
    const Promise<bool> mail;
    ON_CALL(*backend, IsUsernameAvailable(_, _)).WillByDefault(Return(name));
    ON_CALL(*backend, IsMailAvailable(_, _)).WillByDefault(Return(mail));
    ON_CALL(*backend, GetError())
        .WillByDefault(Return(Tovaro::Error{.Type = Tovaro::ErrorType::UNKNOWN, .Text = "Invalid credentials. (401)"}));
    // The password comes before the mail here, the other way round than in FillSignup.
    EXPECT_CALL(*backend, Signup("mira", "secret12", "mira@example.org"))
        .WillOnce(Return(Failed<Tovaro::Session>("Invalid credentials. (401)")));
    FillSignup("mira", "mira@example.org", "secret12", "secret12");
    lobby->DoRegister();
    // A taken mail alone would be reported as already in use. While the name is still open that
    // cannot be said, because both taken leads to the sign-up call instead.
    mail.Resolve(false);
    EXPECT_EQ(Modal(), "(hidden)") << "the other answer is waited for";
    name.Resolve(false);
    EXPECT_EQ(Modal(), "Invalid credentials. (401)");
    EXPECT_EQ(Shown(), "Registration");
    EXPECT_EQ(lobby->inputSignupPass->Text(), "secret12");
    log.Take(LogType::Exception);
}

TEST_F(Lobby, ASignUpSavesTheSessionHandsOverTheScriptedMatchesAndGoesToMain) {
    Answers(true, true);
    // The mark and the match sit on the second of two steps, so the controller has to look for the
    // step marked as last and cannot just take the first.
    VornConfig::tutorial = {std::make_shared<Tutorial::State>(), std::make_shared<Tutorial::State>()};
    VornConfig::tutorial[1]->isLastTutorialStep = true;
    VornConfig::tutorial[1]->postTutorialGameStates = {
        {.opponent = "Anna", .field = "30220\n00000\n00000\n00000\n01104"}};
    EXPECT_CALL(*backend, Signup("mira", "secret12", "mira@example.org"))
        .WillOnce(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    EXPECT_CALL(*backend, SaveSession(_)).Times(testing::AtLeast(1));
    std::vector<Tovaro::PostTutorialGameState> handed;
    EXPECT_CALL(*backend, SetupPostTutorialState(_, _)).WillOnce([&](auto, const auto& states) {
        // Copied, because the reference is good only during the call and the checks come later.
        handed = states;
        return Promise<>::Resolved();
    });
    // Switched on first, so that finding it inactive below shows that the sign-up hid it.
    lobby->playerRating->Object().SetActive(true);
    FillSignup("mira", "mira@example.org", "secret12", "secret12");
    lobby->DoRegister();
    EXPECT_EQ(Shown(), "Main");
    // Stops the test if nothing was handed over, as the next check reads the first element.
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].OpponentName, "Anna");
    // The lower-case spelling, not the player name "Mira" that a login puts here.
    EXPECT_EQ(lobby->playerName->Text, "mira");
    EXPECT_FALSE(lobby->playerRating->Object().IsActive());
    EXPECT_EQ(lobby->inputSignupPassRepeat->Text(), "");
    EXPECT_EQ(heard.Take(), "gamelist.refresh");
    EXPECT_THAT(tracked.Take(), testing::HasSubstr("PrivacyPolicyAccepted"));
}

TEST_F(Lobby, ASignUpGoesOnWithoutALastTutorialStepButStopsAtAFailedSignUp) {
    Answers(true, true);
    // Holds for both attempts: the first ends at the failed sign-up, and the second finds no last
    // step to take matches from.
    EXPECT_CALL(*backend, SetupPostTutorialState(_, _)).Times(0);
    EXPECT_CALL(*backend, Signup(_, _, _))
        .WillOnce(Return(Failed<Tovaro::Session>("Could not connect to the server")))
        .WillOnce(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    FillSignup("mira", "mira@example.org", "secret12", "secret12");
    lobby->DoRegister();
    EXPECT_EQ(Modal(), "Could not connect to the server");
    EXPECT_EQ(Shown(), "Registration");
    EXPECT_EQ(lobby->inputSignupMail->Text(), "mira@example.org");
    modal->Hide();

    // The form kept its text after the failure, so the second attempt needs no filling in.
    lobby->DoRegister();
    EXPECT_EQ(Shown(), "Main");
    EXPECT_EQ(Modal(), "(hidden)");
    // The order matters: the failed sign-up is logged twice, then the second attempt logs the
    // missing step. That one does not reach the modal and does not keep the player from Main.
    EXPECT_THAT(log.Take(LogType::Exception),
                testing::ElementsAre("Could not connect to the server", "Could not connect to the server",
                                     "The tutorial has no last step"));
}

TEST_F(Lobby, LoggingOutLeavesNothingOfTheAccountOnScreen) {
    ON_CALL(*backend, LoginByMail(_, _)).WillByDefault(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    lobby->DoLogin("mira@example.org", "secret12");
    // Fills the header, so that the logout has a name and a rating to remove.
    lobby->RefreshNameAndRating();
    EXPECT_EQ(Shown(), "Main");
    // Typed after the login had emptied the form, so it is the logout that has to clear it.
    lobby->inputLoginName->SetText("half typed");
    // A turn sent just before leaves the next match to open; the tutorial's lobby would open it after the logout.
    lobby->IsAutomaticallyOpenNextGame = true;
    // Without an action of its own this answers with the fixture's resolved promise and just adds
    // that exactly one call is made.
    EXPECT_CALL(*backend, Logout(_));
    lobby->DoLogout();
    EXPECT_EQ(Shown(), "Decision");
    EXPECT_FALSE(TApi::HasSession());
    EXPECT_EQ(lobby->playerName->Text, "");
    EXPECT_FALSE(lobby->playerRating->Object().IsActive());
    EXPECT_EQ(lobby->inputLoginName->Text(), "");
    EXPECT_FALSE(lobby->IsAutomaticallyOpenNextGame);
}

TEST_F(Lobby, AnInvalidSessionLogsOutAndOffersTheLoginWithTheAccountsMail) {
    ON_CALL(*backend, LoginByMail(_, _)).WillByDefault(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    lobby->DoLogin("Mira@example.org", "secret12");
    lobby->RefreshNameAndRating();
    EXPECT_EQ(Shown(), "Main");
    // Two in all: one for the pair of signals below and one for the logout by choice further down.
    EXPECT_CALL(*backend, Logout(_)).Times(2);
    TApi::OnInvalidSession.Emit();
    // A repeated signal finds the session already gone. It must neither log out again nor lose the
    // mail that the first one put aside for the login form.
    TApi::OnInvalidSession.Emit();
    EXPECT_EQ(Shown(), "Login");
    EXPECT_EQ(Modal(), "You have been logged out. Please log in again.");
    // The session holds no mail, so this is the text given to DoLogin, kept with its capital
    // letter.
    EXPECT_EQ(lobby->inputLoginName->Text(), "Mira@example.org");
    EXPECT_EQ(lobby->inputLoginPass->Text(), "");
    EXPECT_EQ(lobby->playerName->Text, "");
    modal->Hide();

    // Logging out by choice forgets the account: the next lost session has no mail to offer.
    lobby->DoLogin("Mira@example.org", "secret12");
    EXPECT_EQ(Shown(), "Main");
    lobby->DoLogout();
    EXPECT_EQ(Shown(), "Decision");
    lobby->AskToLogInAgain();
    EXPECT_EQ(Shown(), "Login");
    EXPECT_EQ(lobby->inputLoginName->Text(), "");
}

TEST_F(Lobby, ThePlatformIsTrackedOnceASessionExistsAndTheHeaderIsRefreshedThen) {
    // A whole minute without a session: the platform event waits for one and is not tracked under
    // an unknown player.
    Frames(60, 1);
    EXPECT_EQ(tracked.Take(), "");
    ON_CALL(*backend, LoginByMail(_, _)).WillByDefault(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    lobby->DoLogin("mira@example.org", "secret12");
    // Blanked so that its return shows the timed refresh at work. It comes back as the account
    // name "mira", where the login had put "Mira".
    lobby->playerName->Text = "";
    Frames(2, 1);
    EXPECT_EQ(tracked.Take(), "me:Linux/PrivacyPolicyAccepted/unknown me:Linux/platform/unknown");
    EXPECT_EQ(lobby->playerName->Text, "mira");
    // Five more seconds with the same session bring no second platform event.
    Frames(5, 1);
    EXPECT_EQ(tracked.Take(), "");
}

TEST_F(Lobby, TheForumLinkCarriesTheSessionEscaped) {
    std::vector<std::string> opened;
    UseUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Settings settings = *Settings::Current();
    settings.Links.Forum = "https://forum.test/login";
    settings.Links.WhatsApp = "https://chat.test/invite";
    const Connection using_ = Settings::Use(settings);
    lobby->DoForum();
    lobby->DoWhatsapp();
    // No address, nothing opened and nothing tracked.
    lobby->DoTelegram();
    TApi::Session = Mira;
    lobby->DoForum();
    // The address stays bare without a session. With one, the id "s mira/1" is added as
    // "s%20mira%2f1", the space and the slash escaped with lower-case hex digits.
    EXPECT_THAT(opened, testing::ElementsAre("https://forum.test/login", "https://chat.test/invite",
                                             "https://forum.test/login?session=s%20mira%2f1"));
    EXPECT_EQ(tracked.Take(), "me:none/forum_button/none me:none/whatsapp_button/none me:none/forum_button/none");
}

TEST_F(Lobby, AFailedMatchRequestShowsItsOwnFailure) {
    // For a login the recorded error comes first. Here it belongs to something earlier, so the
    // failure of the request itself has to be shown.
    ON_CALL(*backend, GetError())
        .WillByDefault(Return(Tovaro::Error{.Type = Tovaro::ErrorType::UNKNOWN, .Text = "an older error"}));
    TApi::Session = Mira;
    ON_CALL(*backend, RequestGameRunFromRandom(_))
        .WillByDefault(Return(Failed<Tovaro::RunningGameRequest>("Could not connect to the server")));
    lobby->DoNewGame();
    EXPECT_EQ(Modal(), "Could not connect to the server");
    EXPECT_FALSE(working->IsWorking());

    ON_CALL(*backend, RequestGameRunFromRandom(_))
        .WillByDefault(Return(Promise<Tovaro::RunningGameRequest>::Resolved({.Id = "r-1"})));
    // Leaves just the granted request for the exact comparison below, whose event carries that
    // request's id.
    tracked.Take();
    lobby->DoNewGameForReals();
    EXPECT_EQ(tracked.Take(), "me:unknown/game_new/r-1");
    log.Take(LogType::Exception);
}

TEST_F(Lobby, OpeningAMatchFillsDataAndShowsThePlayScreen) {
    Journal seen;
    QxMessenger::AddListener<const Tovaro::RunningGame&>(
        "no.more.surprise", canvas, [&](const Tovaro::RunningGame& game) { seen.Note("seen:" + game.Id); });
    QxMessenger::AddListener("ui.stickers.reset", canvas, seen.Noting("reset"));
    lobby->DoGame({.Id = "m-1"}, {.Id = "m-1", .Current = "{}"}, true, -2);
    EXPECT_EQ(Shown(), "Playscreen");
    // The board drops the sticker picked when it sets the match up, unless it keeps a turn under way.
    EXPECT_EQ(seen.Take(), "seen:m-1");
    EXPECT_EQ(data->TovaroRunningGame->Id, "m-1");
    EXPECT_EQ(data->TovaroGameState.Current, "{}");
    EXPECT_TRUE(data->HasData && data->ShowReplay);
    EXPECT_EQ(data->StartAtReplayIdxOffset, -2);

    lobby->DoAdThenGame({.Id = "m-2"}, {.Id = "m-2"}, false, 0);
    EXPECT_EQ(Shown(), "InterstitialAd");
    EXPECT_EQ(seen.Take(), "") << "a match behind an advert is not marked as seen";
    // Compared exactly although Shown let seconds pass: there is no session in this test, so no
    // platform event can join in.
    EXPECT_EQ(tracked.Take(), "me:Linux/ad_impression/m-2");
}

TEST_F(Lobby, GivingUpTracksBothSidesAndGoesToMainOnlyWhenItWorked) {
    TApi::Session = Mira;
    const Tovaro::GameState state{.Players = {{.Id = "p-mira"}, {.Id = "p-anna"}}};
    struct Case {
        bool IsFinished;
        Tovaro::GameState State;
        const char* Tracked;
    };
    // Three answers for five calls of DoAbandon: the finished match and the last call, made from
    // Main, must not reach the backend. A fourth request would fail the test.
    EXPECT_CALL(*backend, AbandonRunningGame(_, _))
        .WillOnce(Return(Promise<>::Resolved()))
        .WillOnce(Return(Promise<>::Resolved()))
        .WillOnce(Return(Failed<void>("Could not connect to the server")));
    // Lets the platform event of the new session pass and drops it. Otherwise it would turn up in
    // the loop, where the events are compared exactly.
    Frames(2, 1);
    tracked.Take();
    // A finished match has nothing to give up, so nothing is tracked. A running one tracks the
    // loss under the account id u-mira and the win under the opponent's player id p-anna. With an
    // opponent who has no id, the win is left out.
    for (const Case& test :
         {Case{true, state, ""},
          Case{false, state, "me:unknown/abandon/m-1 u-mira:unknown/lose_abandon/m-1 p-anna:unknown/win_abandon/m-1"},
          Case{false, {.Players = {{.Id = "p-mira"}, {}}}, "me:unknown/abandon/m-1 u-mira:unknown/lose_abandon/m-1"}}) {
        lobby->DoGame({.Id = "m-1", .IsFinished = test.IsFinished}, test.State, false, 0);
        EXPECT_EQ(Shown(), "Playscreen");
        // Put back for each round, as a true left from the one before would hide that this round
        // did not set it.
        lobby->IsAutomaticallyOpenNextGame = false;
        lobby->DoAbandon();
        EXPECT_EQ(tracked.Take(), test.Tracked);
        EXPECT_EQ(Shown(), test.IsFinished ? "Playscreen" : "Main");
        EXPECT_EQ(lobby->IsAutomaticallyOpenNextGame, !test.IsFinished);
    }
    lobby->DoGame({.Id = "m-1"}, state, false, 0);
    ASSERT_EQ(Shown(), "Playscreen");
    lobby->DoAbandon();
    EXPECT_EQ(Modal(), "There was an error sending our turn. Please try again later.");
    EXPECT_EQ(Shown(), "Playscreen");
    // The events wait for the backend's answer, so a give-up that failed counts as no loss for the
    // player and no win for the opponent.
    EXPECT_EQ(tracked.Take(), "");
    log.Take(LogType::Exception);

    // The match stays in `Data` once the player is back in the lobby, where there is nothing to give up.
    modal->Hide();
    manager->GotoScreen(UIScreenManager::FindScreenByName("Main"));
    ASSERT_EQ(Shown(), "Main");
    lobby->DoAbandon();
    EXPECT_EQ(Shown(), "Main");
    EXPECT_EQ(Modal(), "(hidden)");
}

TEST_F(Lobby, ALoginAnsweredOnceTheTutorialRunsLeavesItsScreensAlone) {
    // Both outcomes are late in the same way: a success must not lead to Main, and a failure must
    // not open the modal over the tutorial.
    for (const bool works : {true, false}) {
        const Promise<Tovaro::Session> answer;
        EXPECT_CALL(*backend, LoginByMail(_, _)).WillOnce(Return(answer));
        lobby->DoLogin("mira@example.org", "secret12");
        // Back from the login, and on into the tutorial, before the answer comes.
        data->IsTutorialActive = true;
        // The flag was set after DoLogin had begun, so the controller has to look at it when the
        // answer arrives. The screen is recorded, not named, because the rule is that it does not
        // change.
        const std::string shown = Shown();
        works ? answer.Resolve(Mira) : answer.Reject(std::runtime_error("invalid login"));
        Frames(2, 1);
        EXPECT_EQ(Shown(), shown) << works;
        EXPECT_FALSE(modal->Object().IsActiveInHierarchy()) << works;
        // The next round has to start its login outside the tutorial, as this one did.
        data->IsTutorialActive = false;
    }
    log.Take(LogType::Exception);
}

TEST_F(Lobby, AGiveUpAnsweredAfterSigningOutLeavesTheScreensAlone) {
    TApi::Session = Mira;
    const Promise<> answer;
    // Held back until after the logout, so that the answer finds the account gone.
    EXPECT_CALL(*backend, AbandonRunningGame(_, _)).WillOnce(Return(answer));
    Frames(2, 1);
    lobby->DoGame({.Id = "m-1"}, {.Players = {{.Id = "p-mira"}, {.Id = "p-anna"}}}, false, 0);
    lobby->DoAbandon();
    lobby->DoLogout();
    // A success normally leads to Main and sets the flag for opening the next match. After the
    // logout, both would act on an account that is no longer signed in.
    answer.Resolve();
    Frames(2, 1);
    EXPECT_EQ(Shown(), "Decision");
    EXPECT_FALSE(lobby->IsAutomaticallyOpenNextGame);
    tracked.Take();
}

} // namespace
