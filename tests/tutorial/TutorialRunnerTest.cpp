/*
 * Plays small scripted tutorials through TutorialRunner and checks which step it stands on and
 * what that step does to the screens, panels, board, buttons and tracking. The fixture builds the
 * game's objects around a mock backend, which TApi wraps in a BackendTutorial. A test puts its
 * steps into the global VornConfig::tutorial, starts or activates one, and then drives the runner
 * with bus messages, typed text or key strokes. Results are read from Data, from the screen
 * manager after some frames, and from the journals of toasts and tracked events. Warnings and
 * exceptions that a test provokes are taken from the log and compared.
 */
#include "tutorial/TutorialRunner.h"

#include "backend/TApi.h"
#include "config/VornConfig.h"
#include "kit/QxMessenger.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "shell/UIController.h"
#include "support/InterfaceTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"
#include "support/TrackingJournal.h"
#include "tutorial/BackendTutorial.h"
#include "tutorial/StartTutorial.h"
#include "tutorial/TutorialLabel.h"
#include "widgets/UIBlinking.h"
#include "widgets/UIButtonOverride.h"
#include "widgets/UIScreen.h"
#include "widgets/UIScreenManager.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Engine;
using testing::_;
using testing::ElementsAre;
using testing::Return;
using testing::SizeIs;
using Tutorial::State;

namespace {

/// Two pieces a side on a board of five by five.
constexpr const char* Board = "30220\n"
                              "00000\n"
                              "00000\n"
                              "00000\n"
                              "01104";

const Tovaro::Session Mira{.Id = "s mira/1",
                           .Me = {.Id = "u-mira", .Name = "mira", .Player = {.Id = "p-mira", .Name = "Mira"}}};

/// A step of the scripted lobby without a panel, waiting for `condition`.
std::shared_ptr<State> Step(std::string id, std::string condition) {
    return std::make_shared<State>(
        State{.id = std::move(id), .screen = "main", .type = "Nothing", .condition = std::move(condition)});
}

/// The runner with its overlay, the lobby's controller, the screens and the tutorial's backend around a scripted
/// one, started as the game starts it.
class Runner : public InterfaceTest {
public:
    // The steps and the backends are global and would leak into the next test. Shutting down in
    // the destructor's body also comes before the members are destroyed, so tracked is still alive
    // while the tracking backend is released.
    ~Runner() override {
        VornConfig::tutorial.clear();
        TApi::Shutdown();
    }

protected:
    Runner() {
        VornConfig::tutorial.clear();
        // The factory stores a raw pointer to the mock before giving it away, so tests can set
        // expectations on the backend that the BackendTutorial wraps. The mock is a nice one:
        // calls without an expectation pass silently, and a test that forbids a call has to say so
        // with Times(0).
        TApi::Initialise("game", [this](const Tovaro::Game& game) {
            auto made = std::make_unique<testing::NiceMock<MockBackend>>(game);
            backend = made.get();
            ON_CALL(*backend, Logout(_)).WillByDefault(Return(Promise<>::Resolved()));
            return TApi::Backends{.Main = std::move(made),
                                  .Tracking = std::make_unique<TrackingJournal>(tracked),
                                  .Wrap = [](std::unique_ptr<Tovaro::BackendAbstract> main) {
                                      return std::make_unique<BackendTutorial>(std::move(main));
                                  }};
        });
        data = Spawn<Data>();
        // The manager and the tests look these screens up by name, so they must exist before
        // InitialScreen is set below.
        for (const char* name : {"Tutorial", "Registration", "Main", "Playscreen"}) {
            AddRect(canvas->Object(), name, {100, 100}).Object().AddComponent<UIScreen>();
        }
        const Ref<CanvasGroup> fade =
            AddRect(canvas->Object(), "Fade", {390, 780}).Object().AddComponent<CanvasGroup>();
        fade->Alpha = 0;
        manager = Spawn<UIScreenManager>();
        manager->fadeOverlay = fade;
        manager->InitialScreen = UIScreenManager::FindScreenByName("Registration");
        // Captures a copy of the reference and tests it first, because the manager may ask when
        // Data is already gone.
        manager->IsTutorialActive = [data = data] { return data && data->IsTutorialActive; };
        controller = Spawn<UIController>();

        SceneObject& overlay = AddRect(canvas->Object(), "Overlay", {390, 780}).Object();
        ui = overlay.AddComponent<UITutorial>();
        // The names of the three panels Textbox, Username and Mail, and of Password, are also the
        // names tests use with FindChild to see which panel is showing.
        SceneObject& textbox = AddRect(overlay, "Textbox", {300, 200}).Object();
        ui->TextboxText = AddRect(textbox, "Text", {300, 100}).Object().AddComponent<Label>();
        SceneObject& ok = AddRect(textbox, "Ok", {100, 48}).Object();
        ui->TextboxOk = ok.AddComponent<Button>();
        caption = AddRect(ok, "Caption", {100, 48}).Object().AddComponent<Label>();
        SceneObject& username = AddRect(overlay, "Username", {300, 200}).Object();
        ui->UsernameText = AddRect(username, "Text", {300, 100}).Object().AddComponent<Label>();
        ui->UsernameInputField = Field(username, "Name");
        SceneObject& mail = AddRect(overlay, "Mail", {300, 200}).Object();
        ui->MailText = AddRect(mail, "Text", {300, 100}).Object().AddComponent<Label>();
        ui->MailInputField = Field(mail, "Mail");
        SceneObject& password = AddRect(overlay, "Password", {300, 200}).Object();
        ui->PasswordText = AddRect(password, "Text", {300, 100}).Object().AddComponent<Label>();
        ui->PasswordInputField1 = Field(password, "First");
        ui->PasswordInputField2 = Field(password, "Second");

        runner = Spawn<TutorialRunner>();
        QxMessenger::AddListener<std::string>("toast", canvas, [this](const std::string& text) { toasts.Note(text); });
        Frames(4);
    }

    static Ref<InputField> Field(SceneObject& parent, std::string name) {
        return AddRect(parent, std::move(name), {200, 40}).Object().AddComponent<InputField>();
    }

    // Replaces the whole document without starting it or telling the runner, which lets a test
    // stand for a reload or for a tutorial that has not begun.
    void Use(std::vector<std::shared_ptr<State>> states) { VornConfig::tutorial = std::move(states); }

    /// Starts at the first step.
    void Play(std::vector<std::shared_ptr<State>> states) {
        Use(std::move(states));
        runner->StartTutorial();
    }

    // Once the tutorial has ended the stored id is not looked at, so a leftover id cannot pass for
    // a running step.
    std::string At() const { return data->IsTutorialActive ? data->ActiveTutorialStateId : "(ended)"; }

    /// After the screen change has settled.
    std::string Shown() {
        // Twelve steps of 0.25 add up to 3, which gives the fades between screens time to finish.
        // A test that calls this therefore also lets everything else in the scene run on.
        Frames(12, 0.25);
        return manager->GetVisibleScreen() ? manager->GetVisibleScreen()->Name() : "none";
    }

    // Owned by TApi through the wrapping BackendTutorial, and valid until TApi::Shutdown in the
    // destructor.
    testing::NiceMock<MockBackend>* backend = nullptr;
    Journal tracked;
    Journal toasts;
    Ref<Data> data;
    Ref<UIScreenManager> manager;
    Ref<UIController> controller;
    Ref<UITutorial> ui;
    Ref<Label> caption;
    Ref<TutorialRunner> runner;
};

TEST_F(Runner, AdvancesOnlyOnTheStepsOwnCondition) {
    struct Case {
        const char* Waiting;
        const char* Message;
        bool Advances;
    };
    // Conditions and messages have different names, and one message can meet several conditions:
    // tutorial.no meets both no and yesno, but not yes. The rows marked false guard against a
    // message advancing a step that waits for a neighbouring one.
    const Case cases[] = {
        {"click", "tutorial.ok", true},
        {"yesno", "tutorial.no", true},
        {"yes", "tutorial.no", false},
        {"no", "tutorial.no", true},
        {"submit", "ui.game.confirm", true},
        {"undo", "ui.game.undo", true},
        {"click", "ui.game.confirm", false},
        {"on-piece-moved-invalid", "on-piece-moved-invalid", true},
        {"on-piece-moved", "on-piece-moved-valid", false},
        {"on-extra-move", "on-extra-move", true},
        {"replay-finished", "replay-finished", true},
        {"new-game-any", "backend.tutorial.request-game-run-from-random", true},
        {"new-game-random", "backend.tutorial.request-game-run-from-random", true},
        {"select-game-any", "backend.tutorial.get-running-game-state", true},
        {"select-game-any", "backend.tutorial.request-game-run-from-random", false},
    };
    for (const Case& c : cases) {
        // No message here meets the second step's condition, so a step that advances stops there
        // and does not run on to the end.
        Play({Step("first", c.Waiting), Step("second", "never")});
        QxMessenger::Broadcast(c.Message);
        EXPECT_EQ(At(), c.Advances ? "second" : "first") << c.Waiting << " on " << c.Message;
    }
}

TEST_F(Runner, TheInputChecksOwnConditionsNeverAdvance) {
    Play({Step("first", "click_password"), Step("second", "never")});
    // Both fields hold the same eight characters, which the password check accepts, so a failed
    // check cannot be the reason the step stays.
    ui->PasswordInputField1->SetText("12345678");
    ui->PasswordInputField2->SetText("12345678");
    runner->TriggerCondition("click_password");
    EXPECT_EQ(At(), "first");
}

TEST_F(Runner, WithoutAStepNoConditionChangesAnything) {
    // The document has a step that tutorial.ok would pass, but it was never started, so the
    // message finds no current step.
    Use({Step("first", "click")});
    QxMessenger::Broadcast("tutorial.ok");
    EXPECT_EQ(At(), "(ended)");
    EXPECT_EQ(runner->CurrentState(), nullptr);
}

TEST_F(Runner, OneMessageCanPassSeveralStepsInARow) {
    Play({Step("a", "yes"), Step("b", "yesno"), Step("c", "click")});
    // The message counts first as yes, which passes a, and then as yesno, which passes b. Step c
    // waits for a click and stops it.
    QxMessenger::Broadcast("tutorial.yes");
    EXPECT_EQ(At(), "c");

    Play({Step("a", "yes"), Step("b", "yesno")});
    // Step b would accept this message, but a does not, and a step is not skipped to reach a later
    // one that fits.
    QxMessenger::Broadcast("tutorial.no");
    EXPECT_EQ(At(), "a");
}

TEST_F(Runner, AStepIsMarkedActiveEverywhereAndTheEndClearsIt) {
    Play({Step("a", "click")});
    EXPECT_TRUE(ui->Object().IsActive());
    EXPECT_TRUE(BackendTutorial::Instance->IsActive);
    EXPECT_EQ(data->ActiveTutorialState->id, "a");

    // The step is the last in the list but lacks isLastTutorialStep. Running out of steps ends the
    // tutorial without creating an account.
    EXPECT_CALL(*backend, Signup(_, _, _)).Times(0);
    QxMessenger::Broadcast("tutorial.ok");
    EXPECT_EQ(At(), "(ended)");
    EXPECT_FALSE(data->ActiveTutorialState);
    EXPECT_FALSE(ui->Object().IsActive());
    EXPECT_FALSE(BackendTutorial::Instance->IsActive);
}

TEST_F(Runner, TheLastStepSignsUpWithTheFieldsAndGivesTheNewAccountItsMatches) {
    auto last = Step("last", "click");
    last->isLastTutorialStep = true;
    last->postTutorialGameStates = {{.opponent = "Anna", .field = Board}, {.opponent = "Carla", .field = Board}};
    Play({Step("first", "never"), last});
    // Jumps straight to the last step, since no message would get past the first one.
    runner->ActivateState(last);
    // Typed after the activation, because activating a step can empty its fields. The sign-up
    // reads them when the step is passed.
    ui->UsernameInputField->SetText("mira");
    ui->MailInputField->SetText("mira@example.org");
    ui->PasswordInputField1->SetText("secret12");
    // Set to true so that finding it false at the end shows that the sign-up cleared it.
    controller->IsAutomaticallyOpenNextGame = true;

    EXPECT_CALL(*backend, Signup("mira", "secret12", "mira@example.org"))
        .WillOnce(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    EXPECT_CALL(*backend, SaveSession(_)).Times(testing::AtLeast(1));
    std::vector<Tovaro::PostTutorialGameState> given;
    EXPECT_CALL(*backend, SetupPostTutorialState(_, _)).WillOnce([&](auto, const auto& states) {
        given = states;
        return Promise<>::Resolved();
    });
    // Drops whatever was tracked so far, leaving only what passing the last step adds.
    tracked.Take();
    QxMessenger::Broadcast("tutorial.ok");

    EXPECT_EQ(At(), "(ended)");
    EXPECT_EQ(Shown(), "Main");
    ASSERT_THAT(given, SizeIs(2));
    EXPECT_EQ(given[1].OpponentName, "Carla");
    EXPECT_FALSE(controller->IsAutomaticallyOpenNextGame);
    EXPECT_THAT(tracked.Take(), testing::HasSubstr("me:Linux/PrivacyPolicyAccepted/unknown"));
}

// The text of the rejection is what the user sees, and no matches are set up because there is no
// account to give them to.
TEST_F(Runner, AFailedSignUpIsToastedAndLeadsToTheForm) {
    auto last = Step("last", "click");
    last->isLastTutorialStep = true;
    Play({last});
    EXPECT_CALL(*backend, Signup(_, _, _))
        .WillOnce(Return(Promise<Tovaro::Session>::Rejected(std::runtime_error("That name is taken"))));
    EXPECT_CALL(*backend, SetupPostTutorialState(_, _)).Times(0);
    QxMessenger::Broadcast("tutorial.ok");

    EXPECT_EQ(toasts.Take(), "That name is taken");
    EXPECT_EQ(Shown(), "Registration");
}

// The sign-up is still unanswered when the tutorial starts again. Its late answer, good or bad,
// must not move the player off the first step, change the screen, show a toast or touch the
// automatic opening of games.
TEST_F(Runner, ASignUpAnsweredOnceTheTutorialRunsAgainLeavesItsScreenAlone) {
    for (const bool works : {true, false}) {
        auto last = Step("last", "click");
        last->isLastTutorialStep = true;
        Play({Step("first", "never"), last});
        runner->ActivateState(last);
        // Left pending on purpose. Copies of a promise share their state, so resolving this one
        // later reaches the copy the runner received from the mock.
        const Promise<Tovaro::Session> answer;
        EXPECT_CALL(*backend, Signup(_, _, _)).WillOnce(Return(answer));
        ON_CALL(*backend, SetupPostTutorialState(_, _)).WillByDefault(Return(Promise<>::Resolved()));
        QxMessenger::Broadcast("tutorial.ok");
        // Restarting before the answer arrives is the point of the test: passing the last step has
        // already ended the first run.
        runner->StartTutorial();
        controller->IsAutomaticallyOpenNextGame = true;
        // Taken after the restart has settled and before the answer, so the comparison below
        // notices a change of screen caused by the answer.
        const std::string shown = Shown();
        if (works) {
            answer.Resolve(Mira);
        } else {
            answer.Reject(std::runtime_error("That name is taken"));
        }
        Frames(2);
        EXPECT_EQ(At(), "first") << works;
        EXPECT_EQ(Shown(), shown) << works;
        EXPECT_EQ(toasts.Take(), "") << works;
        EXPECT_TRUE(controller->IsAutomaticallyOpenNextGame) << works;
        // The accepted sign-up of the first round may leave its session in this global, and the
        // second round has to start without one.
        TApi::Session.reset();
    }
}

TEST_F(Runner, InputChecksToastAndGoOnAsTheirOutcome) {
    struct Case {
        // The bus message that asks for the check, and so decides which of the input fields are
        // read.
        const char* Message;
        std::string First;
        std::string Second;
        /// What the backend answers about availability; none rejects.
        std::optional<bool> IsFree;
        // Empty when no toast may appear.
        const char* Toast;
        // The condition the check ends in, which the step is made to wait for.
        const char* Outcome;
    };
    // The rows also fix the order of the checks. "ab" fails on its length, while " ab" has the
    // three characters needed and fails on the space. "mira@" fails although the backend would
    // call it free. An empty first password with a filled second one is reported as a mismatch,
    // not as too short; only when both are equal does the length count, so two empty ones get the
    // length message.
    const Case cases[] = {
        {"tutorial.username_ok", "", "", true, "Please enter a username.", "username_error"},
        {"tutorial.username_ok", "ab", "", true, "This username is too short. You need at least 3 characters.",
         "username_error"},
        {"tutorial.username_ok", " ab", "", true, "This username contains invalid characters.", "username_error"},
        {"tutorial.username_ok", "mira", "", true, "", "username_ok"},
        {"tutorial.username_ok", "mira", "", false, "Not this one.", "username_error"},
        {"tutorial.username_ok", "mira", "", std::nullopt, "Not this one.", "username_error"},
        {"tutorial.mail_ok", "mira@example.org", "", true, "", "mail_ok"},
        {"tutorial.mail_ok", "mira@example.org", "", false, "Not this one.", "mail_error"},
        {"tutorial.mail_ok", "mira@example.org", "", std::nullopt, "Not this one.", "mail_error"},
        {"tutorial.mail_ok", "mira@", "", true, "Not this one.", "mail_error"},
        {"tutorial.password_ok", "12345678", "12345678", true, "", "password_ok"},
        {"tutorial.password_ok", "1234567", "1234567", true, "Invalid password. You need at least 8 characters.",
         "password_error"},
        {"tutorial.password_ok", "", "12345678", true, "The passwords to not match.", "password_error"},
        {"tutorial.password_ok", "", "", true, "Invalid password. You need at least 8 characters.", "password_error"},
    };
    for (const Case& c : cases) {
        // The two rows without an answer, one for the username and one for the mail, reject. The
        // player sees the step's own error text, not the exception's, and each rejection leaves
        // one entry in the log that is taken at the end.
        const auto answer = c.IsFree ? Promise<bool>::Resolved(*c.IsFree)
                                     : Promise<bool>::Rejected(std::runtime_error("The server cannot be reached"));
        ON_CALL(*backend, IsUsernameAvailable(_, _)).WillByDefault(Return(answer));
        ON_CALL(*backend, IsMailAvailable(_, _)).WillByDefault(Return(answer));
        // Waiting for the expected outcome turns it into something visible: the runner reaches
        // next only if the check ended exactly that way.
        auto step = Step("asking", c.Outcome);
        step->error = "Not this one.";
        Play({step, Step("next", "never")});
        // The same text goes into all three fields, since the message decides which one counts.
        // This comes after Play, because showing a step may empty the fields.
        for (const Ref<InputField>& field : {ui->UsernameInputField, ui->MailInputField, ui->PasswordInputField1}) {
            field->SetText(c.First);
        }
        ui->PasswordInputField2->SetText(c.Second);

        QxMessenger::Broadcast(c.Message);
        EXPECT_EQ(toasts.Take(), c.Toast) << c.Message << " with '" << c.First << "'";
        EXPECT_EQ(At(), "next") << c.Message << " with '" << c.First << "'";
    }
    // A rejected check still counts as unhandled.
    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre(testing::HasSubstr("The server cannot be reached"),
                                                          testing::HasSubstr("The server cannot be reached")));
}

// The question belongs to the step that asked it. Here the player has moved on before the answer
// comes, and the toast still shows the asking step's error, while the step now current stays as it
// is.
TEST_F(Runner, ALateAnswerToastsTheErrorOfTheStepThatAsked) {
    Promise<bool> answer;
    ON_CALL(*backend, IsUsernameAvailable(_, _)).WillByDefault(Return(answer));
    auto asking = Step("asking", "click");
    asking->error = "That name is taken.";
    Play({asking, Step("next", "never")});
    ui->UsernameInputField->SetText("mira");
    QxMessenger::Broadcast("tutorial.username_ok");
    QxMessenger::Broadcast("tutorial.ok");
    ASSERT_EQ(At(), "next");

    answer.Resolve(false);
    EXPECT_EQ(toasts.Take(), "That name is taken.");
    EXPECT_EQ(At(), "next");
}

TEST_F(Runner, PressesWhileTheBackendIsAskedAskNothingMore) {
    Promise<bool> answer;
    // Exactly two questions are allowed. If a second press asked while the first was pending, it
    // would use up the resolved true and carry the runner past the step too early.
    EXPECT_CALL(*backend, IsMailAvailable(_, "mira@example.org"))
        .WillOnce(Return(answer))
        .WillOnce(Return(Promise<bool>::Resolved(true)));
    auto asking = Step("asking", "mail_ok");
    asking->error = "Not this one.";
    Play({asking, Step("next", "never")});
    ui->MailInputField->SetText("mira@example.org");
    for (int press = 0; press < 3; ++press) {
        QxMessenger::Broadcast("tutorial.mail_ok");
    }

    // The refusal ends the pending question without meeting mail_ok, so the step stays and the
    // next press may ask again. That fourth press gets the second answer, true, and advances.
    answer.Resolve(false);
    EXPECT_EQ(toasts.Take(), "Not this one.");
    ASSERT_EQ(At(), "asking");
    QxMessenger::Broadcast("tutorial.mail_ok");
    EXPECT_EQ(At(), "next");
}

// A step marked notPossibleToPersist cannot be returned to, so restoring walks back through the
// document to the closest earlier step without the mark. From c that passes over b and lands on a.
TEST_F(Runner, RestoresTheNearestStepThatMayBeRestored) {
    auto a = Step("a", "click");
    auto b = Step("b", "click");
    auto c = Step("c", "click");
    b->notPossibleToPersist = c->notPossibleToPersist = true;
    Use({a, b, c});
    runner->RestoreState(c);
    EXPECT_EQ(At(), "a");
    runner->RestoreState(a);
    EXPECT_EQ(At(), "a");

    // Now no step from c back to the start may be restored, and the tutorial ends with a warning.
    a->notPossibleToPersist = true;
    runner->RestoreState(c);
    EXPECT_EQ(At(), "(ended)");
    // Activating does not look at the mark, so the tutorial is running again. The ending below is
    // then the work of restoring a step that the document does not contain.
    runner->ActivateState(a);
    runner->RestoreState(Step("elsewhere", "click"));
    EXPECT_EQ(At(), "(ended)");
    EXPECT_THAT(log.Take(LogType::Warning),
                ElementsAre("failed to retore state c", "failed to retore state elsewhere"));
}

TEST_F(Runner, AReloadPicksTheSameStepFromTheNewDocumentOrEnds) {
    Play({Step("a", "click"), Step("b", "click")});
    QxMessenger::Broadcast("tutorial.ok");
    // The same id as the current step, but a new object with another condition. The runner must
    // find it by id and let go of the old object, or edits to the document would have no effect
    // until a restart.
    auto reloaded = Step("b", "yes");
    Use({Step("a", "click"), reloaded});
    QxMessenger::Broadcast("config.hotload");
    EXPECT_EQ(runner->CurrentState(), reloaded);
    EXPECT_EQ(data->ActiveTutorialState->condition, "yes");

    // The current step b is gone from this document, so there is nothing to carry on with.
    Use({Step("a", "click")});
    QxMessenger::Broadcast("config.hotload");
    EXPECT_EQ(At(), "(ended)");
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("The reloaded tutorial has no step b; the tutorial ends"));
}

// The fixture leaves the list of steps empty, so starting has nothing to show and the player is
// sent on to sign up, without a logout.
TEST_F(Runner, WithoutStepsTheTutorialGivesWayToTheSignUpForm) {
    EXPECT_CALL(*backend, Logout(_)).Times(0);
    AddRect(canvas->Object(), "Start", {10, 10})
        .Object()
        .SetParent(UIScreenManager::FindScreenByName("Tutorial")->Object());
    // Added only after the object hangs below the Tutorial screen, so the component begins its
    // life in the place it starts the tutorial from.
    UIScreenManager::FindScreenByName("Tutorial")->Object().FindChild("Start")->AddComponent<StartTutorial>();
    // A global that the fixture does not reset. It is on for the one frame in which the component
    // starts, and is put back by hand.
    VornConfig::global.IsTutorialEnabled = true;
    manager->GotoScreen(UIScreenManager::FindScreenByName("Tutorial"));
    Frame();
    VornConfig::global.IsTutorialEnabled = false;

    EXPECT_EQ(Shown(), "Registration");
    EXPECT_EQ(At(), "(ended)");
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("The tutorial has no steps; going to the sign-up form"));
}

// A step with a playscreenSetup brings its own match. The board is locked except for the pieces
// and squares the step names, until a step with playfieldEnabled opens it.
TEST_F(Runner, AScriptedMatchLocksTheBoardButForItsSquaresAndPieces) {
    auto match = Step("match", "submit");
    match->screen = "playscreen";
    match->playscreenSetup = Tutorial::PlayscreenSetup{.opponent = "Anna", .field = Board, .gameName = "first"};
    // Names are read as squares, so field-1-0 becomes the unlocked piece at {1, 0}.
    match->playfieldEnabledPieces = {"field-1-0"};
    match->playfieldEnabledFields = {"field-1-1", "field-2-1"};
    match->track = "tut_match";
    auto free = Step("free", "never");
    free->screen = "playscreen";
    // The same match again, so the lock is the only thing on the board that differs between the
    // two steps.
    free->playscreenSetup = match->playscreenSetup;
    free->playfieldEnabled = true;
    auto first = Step("first", "click");
    first->track = "tut_start";

    Play({first, match, free});
    QxMessenger::Broadcast("tutorial.ok");
    // The last part is the id of the current match: none while the lobby step is set up, tutor for
    // the match step. The match must therefore be in place before the step is tracked.
    EXPECT_EQ(tracked.Take(), "me:tutorial/tut_start/none me:tutorial/tut_match/tutor");
    EXPECT_EQ(Shown(), "Playscreen");
    EXPECT_EQ(data->TovaroRunningGame->Id, "tutor");
    EXPECT_EQ(data->TovaroRunningGame->Opponent->Name, "Anna");
    EXPECT_TRUE(data->IsPlayfieldLocked);
    EXPECT_THAT(data->UnlockedPieces, ElementsAre(Vector2i{1, 0}));
    EXPECT_THAT(data->UnlockedFields, ElementsAre(Vector2i{1, 1}, Vector2i{2, 1}));

    // A confirmed turn reloads the match, which the scripted lobby does not list.
    Await(data->ReloadRunningGame());
    EXPECT_EQ(data->TovaroRunningGame->Id, "tutor");

    // Meets submit and moves on to the free step. The list of unlocked pieces is emptied with the
    // lock, so nothing of the earlier step is left.
    QxMessenger::Broadcast("ui.game.confirm");
    EXPECT_FALSE(data->IsPlayfieldLocked);
    EXPECT_THAT(data->UnlockedPieces, ElementsAre());
}

TEST_F(Runner, APanelShowsItsTextWithWhatTheUserTypedAsTyped) {
    auto greeting = Step("greeting", "click");
    greeting->type = "Textbox";
    greeting->text = "Hello {{username}}, we write to {{mail}}.";
    greeting->buttonText = "ON";
    greeting->isTextboxOkVisible = false;
    auto name = Step("name", "click");
    name->type = "Username";
    // Starts at the input step. The placeholders are filled in when greeting is activated, so the
    // text must be typed before that.
    Play({name, greeting});
    ui->UsernameInputField->SetText("<b>mira</b>");
    ui->MailInputField->SetText("m@x.org");
    runner->ActivateState(greeting);

    EXPECT_TRUE(ui->Object().FindChild("Textbox")->IsActive());
    EXPECT_FALSE(ui->Object().FindChild("Username")->IsActive());
    // What the user typed is escaped before it goes into a rich text label; otherwise the tags
    // would make the name bold instead of appearing as typed.
    EXPECT_EQ(ui->TextboxText->Text, "Hello " + RichText::Escape("<b>mira</b>") + ", we write to m@x.org.");
    EXPECT_EQ(caption->Text, "ON");
    EXPECT_FALSE(ui->TextboxOk->Object().IsActive());

    runner->ActivateState(name);
    EXPECT_TRUE(ui->Object().FindChild("Username")->IsActive());
    // Showing the panel again empties its field, so the earlier name is gone.
    EXPECT_EQ(ui->UsernameInputField->Text(), "");
}

// The set-up throws, but by then the step is already the current one. The exception ends up in the
// log and not in the caller, the tracking that comes after the failing part is skipped, and the
// step's condition still works, so the player is not stuck.
TEST_F(Runner, AnUnknownScreenOrPanelStopsTheSetUpButKeepsTheStep) {
    for (const auto& [screen, type] : {std::pair{"lobby", "Textbox"}, std::pair{"main", "Balloon"}}) {
        auto odd = Step("odd", "click");
        odd->screen = screen;
        odd->type = type;
        odd->track = "never_sent";
        Play({odd, Step("next", "never")});
        EXPECT_EQ(At(), "odd");
        EXPECT_EQ(tracked.Take(), "");
        QxMessenger::Broadcast("tutorial.ok");
        EXPECT_EQ(At(), "next");
    }
    EXPECT_THAT(log.Take(LogType::Exception),
                ElementsAre(testing::HasSubstr("Invalid screen lobby"), testing::HasSubstr("Invalid type Balloon")));
}

TEST_F(Runner, AFadingStepIsSetUpUnderTheFadeAndUncoversAfterwards) {
    // The fixture leaves this unset, so the other tests run without a fade. It starts transparent
    // and lets input through, which makes the changes below the runner's own.
    runner->fadeOverlay = AddRect(canvas->Object(), "TutorialFade", {390, 780}).Object().AddComponent<CanvasGroup>();
    runner->fadeOverlay->Alpha = 0;
    runner->fadeOverlay->BlocksInput = false;
    auto faded = Step("faded", "click");
    faded->type = "Textbox";
    faded->text = "Under the fade";
    faded->showFade = true;
    Play({faded});
    // Input is blocked at once, while the old content is still visible and has not yet been
    // replaced.
    EXPECT_TRUE(runner->fadeOverlay->BlocksInput);
    EXPECT_NE(ui->TextboxText->Text, "Under the fade");

    // After the first 70 frames the step is set up but still covered and blocked. The next 70
    // uncover it, and only then does input come back.
    Frames(70);
    EXPECT_EQ(ui->TextboxText->Text, "Under the fade");
    EXPECT_TRUE(runner->fadeOverlay->BlocksInput);
    Frames(70);
    EXPECT_FALSE(runner->fadeOverlay->BlocksInput);
    EXPECT_FLOAT_EQ(runner->fadeOverlay->Alpha, 0);
}

TEST_F(Runner, LabelsAreHiddenDisabledAndBlinkingForTheirStepOnly) {
    SceneObject& button = AddRect(canvas->Object(), "New", {100, 48}).Object();
    // The label is the name by which steps refer to this button; the object's own name differs
    // from it.
    button.AddComponent<TutorialLabel>().Label = "new-game";
    const Ref<UIButtonOverride> override = button.AddComponent<UIButtonOverride>();
    const Ref<UIBlinking> blinking = button.AddComponent<UIBlinking>();
    SceneObject& other = AddRect(canvas->Object(), "Friends", {100, 48}).Object();
    const Ref<TutorialLabel> friends = other.AddComponent<TutorialLabel>();
    friends->Label = "friends";
    const Ref<UIButtonOverride> friendsOverride = other.AddComponent<UIButtonOverride>();

    // One label may appear in several lists: new-game both blinks and is disabled, while friends
    // is only hidden. Hiding shows in the label as well as in the button's override.
    auto first = Step("first", "click");
    first->buttonsBlinking = {"new-game"};
    first->buttonsDisable = {"new-game"};
    first->buttonsHide = {"friends"};
    Play({first, Step("second", "click")});
    EXPECT_TRUE(blinking->IsBlinking);
    EXPECT_TRUE(override->IsDisabled);
    EXPECT_TRUE(friendsOverride->IsHidden);
    EXPECT_TRUE(friends->IsHidden);

    // The second step names no buttons, so each effect of the first has to be undone, not just
    // left alone.
    QxMessenger::Broadcast("tutorial.ok");
    EXPECT_FALSE(blinking->IsBlinking);
    EXPECT_FALSE(override->IsDisabled);
    EXPECT_FALSE(friendsOverride->IsHidden);
    EXPECT_FALSE(friends->IsHidden);
}

TEST_F(Runner, DeveloperKeysWorkOnlyInTheDevelopersMode) {
    auto last = Step("last", "never");
    last->isLastTutorialStep = true;
    last->postTutorialGameStates = {{.opponent = "Anna", .field = Board}};
    Play({Step("a", "click"), Step("b", "click"), Step("c", "never"), last});
    // Outside the developer's mode the stroke does nothing, although the same one advances the
    // step below.
    Stroke(Key::Space, Key::LeftControl);
    EXPECT_EQ(At(), "a");

    Application().IsEditor = true;
    Stroke(Key::Space, Key::LeftControl);
    EXPECT_EQ(At(), "b");
    // This stroke leaves the step where it is: the Space after it goes from b to c.
    Stroke(Key::M, Key::LeftControl);
    Stroke(Key::Space, Key::LeftControl);
    ASSERT_EQ(At(), "c");
    // Goes back one step, from c to b.
    Stroke(Key::G, Key::LeftControl);
    EXPECT_EQ(At(), "b");

    // Skips the rest of the tutorial from b and signs up with made-up details. The matches still
    // come from the step marked as the last one, which was never reached; it holds one, hence the
    // size of 1.
    EXPECT_CALL(*backend, Signup("mkro845", "mkro845", "mkro845@example.org"))
        .WillOnce(Return(Promise<Tovaro::Session>::Resolved(Mira)));
    EXPECT_CALL(*backend, SetupPostTutorialState(_, SizeIs(1))).WillOnce(Return(Promise<>::Resolved()));
    Stroke(Key::T, Key::LeftControl);
    // The flag belongs to the application, so it is put back here.
    Application().IsEditor = false;
    EXPECT_EQ(At(), "(ended)");
    EXPECT_EQ(Shown(), "Main");
}

TEST(TutorialRunnerSquares, ReadsASquaresNameAnywhereInTheText) {
    // In field--2-4 the first dash separates and the second is a sign, which gives -2. An
    // incomplete match such as field-x is passed over in favour of a later complete one. Text
    // without a square gives {0, 0}, so the result alone does not tell a missing name from
    // field-0-0.
    const std::pair<std::optional<std::string>, Vector2i> cases[] = {
        {"field-3-3", {3, 3}},          {"piece0", {0, 0}},  {std::nullopt, {0, 0}},        {"field--2-4", {-2, 4}},
        {"at field-10-7 now", {10, 7}}, {"field-3", {0, 0}}, {"field-x field-1-2", {1, 2}},
    };
    for (const auto& [text, square] : cases) {
        EXPECT_EQ(TutorialRunner::ParseFieldString(text), square) << text.value_or("(none)");
    }
}

TEST_F(Runner, ArrowEndsAreSquaresLabelsOrObjectsPlusTheOffset) {
    const Ref<GameLoop> loop = Spawn<GameLoop>();
    // Different lengths for the two axes make a mix-up visible: field-3-3 lies at 3 * 2 and 3 * 3,
    // so at (6, 9, 0). The center is the same point.
    loop->AxisX = {2, 0, 0};
    loop->AxisY = {0, 3, 0};
    SceneObject& anchor = Scene::Create("Anchor");
    anchor.AddComponent<TutorialLabel>();
    anchor.Transform.LocalPosition = {5, 6, 7};
    Frame();

    const Tutorial::Pos up{.x = 0, .y = 1, .z = 0};
    EXPECT_EQ(runner->FindObjPos({.obj = "center"}), Vec3(6, 9, 0));
    EXPECT_EQ(runner->FindObjPos({.obj = "field-3-3"}), Vec3(6, 9, 0));
    // The offset is added after the square is converted and is not scaled by the axes: (2, 0, 0)
    // plus (0, 1, 0).
    EXPECT_EQ(runner->FindObjPos({.obj = "field-1-0", .offset = up}), Vec3(2, 1, 0));
    EXPECT_EQ(runner->FindObjPos({.obj = "Anchor", .offset = up}), Vec3(5, 7, 7));
    // Checked before the unknown name, which shows that the lookups above were all resolved.
    EXPECT_TRUE(log.Take(LogType::Warning).empty());
    // An unknown name counts as the origin, so the arrow end is just the offset, and a warning
    // names what was not found.
    EXPECT_EQ(runner->FindObjPos({.obj = "nowhere", .offset = Tutorial::Pos{.x = 1}}), Vec3(1, 0, 0));
    EXPECT_THAT(log.Take(LogType::Warning), ElementsAre("could not find obj with name nowhere"));
}

} // namespace
