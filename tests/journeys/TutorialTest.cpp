/*
 * Drives the tutorial from the privacy screen on by injected taps, drags and typing, once for each
 * backend listed at the end. Step() reads the active step from Data; Answer turns that step's
 * condition into an action; Pass adds a picture and waits until the step's id changes; PlayUpTo
 * repeats Pass as far as a named step. Each test begins with StartTheTutorial and then plays on to
 * the end or stops at one step to look closer. A fatal assertion leaves only the helper it stands
 * in, so the tests wrap these helpers in ASSERT_NO_FATAL_FAILURE to end with them.
 */
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "journeys/Journey.h"
#include "playfield/ArrowMesh.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "support/BoardPointer.h"
#include "support/HttpClient.h"
#include "support/OtherPlayer.h"
#include "tutorial/TutorialRunner.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// A newcomer who taps "I'm new here" and does what each step of the shipped tutorial asks, the way it asks for it:
/// taps the panel's button, drags the unlocked piece to the unlocked square, confirms, undoes, starts a match and
/// types the new account. Every step leaves a picture.
class Newcomer : public Journey, public testing::WithParamInterface<Journey::Where> {
protected:
    // GoogleTest sets the parameter before it builds the fixture and GetParam() is static, so it
    // can be read here although the Journey base is constructed first.
    Newcomer() : Journey({}, GetParam()) {}

    // A copy of the active step, or nothing when there is no Data or no tutorial is running.
    // Because it is a copy, a caller can keep it and compare it with a later call after the game
    // has moved on.
    static std::optional<Tutorial::State> Step() {
        const Engine::Ref<Data> data = Data::Instance();
        return data && data->IsTutorialActive ? data->ActiveTutorialState : std::nullopt;
    }

    /// The text of the shown field with this placeholder; empty when there is none.
    static std::string FieldText(std::string_view placeholder) {
        // The first match wins, and a field without a placeholder is passed over.
        for (const Engine::Ref<Engine::InputField>& field : Shown<Engine::InputField>()) {
            if (field->Placeholder && field->Placeholder->Text == placeholder) {
                return field->Text();
            }
        }
        // The same result as for a field left empty, so a check that expects typed text fails in
        // both cases.
        return {};
    }

    // The switch gives the consent that "accept" needs, so it is tapped first.
    void StartTheTutorial() {
        ASSERT_TRUE(WaitForScreen("InterstitialPrivacy"));
        TapSwitch();
        Tap("accept");
        ASSERT_TRUE(WaitForScreen("Decision"));
        Tap("I'm new here");
        // Without this wait, a loop over Step() could run before the first step is active, find
        // none and end at once.
        ASSERT_TRUE(WaitUntil([] { return Step().has_value(); })) << "the tutorial does not start";
    }

    /// Pictures the step, does what it waits for and waits for the next.
    void Pass(const Tutorial::State& step) {
        // Taken before the answer, so the picture shows the step as it is presented.
        Snap(step.id);
        Answer(step);
        // No step at all counts as moved on too: the last step is followed by the end of the
        // tutorial, not by another id.
        ASSERT_TRUE(WaitUntil([&] { return !Step() || Step()->id != step.id; }))
            << "stuck on step " << step.id << " on " << ScreenShown();
    }

    /// Passes every step before the one named `id`, and waits until that one has faded in.
    void PlayUpTo(std::string_view id) {
        while (const std::optional<Tutorial::State> step = Step()) {
            if (step->id == id) {
                // The caller gets the named step unanswered and with its fade over, so it can
                // press at once.
                ASSERT_TRUE(WaitUntil([] { return !IsFading(); }));
                Settle();
                return;
            }
            // Stops at the first step that fails; without it the loop would try a stuck step again
            // and again.
            ASSERT_NO_FATAL_FAILURE(Pass(*step));
        }
        FAIL() << "no step " << id;
    }

    /// Does what the step waits for.
    void Answer(const Tutorial::State& step) {
        // A cover that is still fading can take the pointer, and the tap would then miss what lies
        // below it.
        ASSERT_TRUE(WaitUntil([] { return !IsFading(); }));
        // A step without a condition becomes an empty text, matches no branch and fails in the
        // last one.
        const std::string condition = step.condition.value_or("");
        if (condition == "click") {
            Tap(step.buttonText);
        } else if (condition.starts_with("on-piece-moved")) {
            // Only the start of the condition is compared, so whatever follows "on-piece-moved" is
            // answered with the same drag.
            MoveTheUnlockedPiece(step);
        } else if (condition == "submit") {
            Tap("confirm");
        } else if (condition == "undo") {
            Tap("Undo");
        } else if (condition == "on-extra-move") {
            // A move first, which the extra move follows; the move's arrow goes with the move.
            MoveTheUnlockedPiece(step);
            EXPECT_TRUE(std::ranges::none_of(Shown<ArrowMesh>(), &ArrowMesh::IsShown)) << step.id;
            Tap("extra move");
        } else if (condition == "new-game-any" || condition == "new-game-random") {
            Tap("Start Another Game");
        } else if (condition == "select-game-any") {
            TapMatch(WaitForMyTurn().Id);
        } else if (condition == "username_ok") {
            TypeName();
        } else if (condition == "mail_ok") {
            TypeMail();
        } else if (condition == "password_ok") {
            TypePassword();
        } else {
            // A replay ends by itself, so nothing is done here and the wait in Pass sees it
            // through. Any other condition is one that this chain does not know yet and needs a
            // branch of its own.
            ASSERT_EQ(condition, "replay-finished") << "a step that the newcomer cannot answer: " << step.id;
        }
    }

    /// Drags the piece that the step unlocks to the square that it unlocks.
    void MoveTheUnlockedPiece(const Tutorial::State& step) {
        // A step may leave out either list, so both are checked before they are read. The first
        // entry of each makes the move.
        ASSERT_TRUE(step.playfieldEnabledPieces && step.playfieldEnabledFields) << step.id;
        // Pieces may still be sliding from the step before; the drag starts on a board at rest.
        ASSERT_TRUE(
            WaitUntil([] { return GameLoop::Instance() && !GameLoop::Instance()->IsAnyPieceAnimationRunning(); }));
        BoardPointer::Drag(TutorialRunner::ParseFieldString(step.playfieldEnabledPieces->front()),
                           TutorialRunner::ParseFieldString(step.playfieldEnabledFields->front()), [this] { Frame(); });
        Settle();
    }

    /// A name too short first: its toast, and the panel stays for another try.
    void TypeName() {
        // Two characters, one fewer than the toast asks for.
        Fill("name", "No");
        Tap("ok");
        EXPECT_TRUE(WaitForText("This username is too short. You need at least 3 characters."));
        Snap("name-too-short");
        // The first test looks for the same Named("Nova") in the lobby, so the name typed here and
        // the one expected there must be made alike.
        Fill("name", servers.Named("Nova"));
        Tap("ok");
    }

    // Tries an address without an @ first. No toast is looked for: the refusal shows in the step
    // still being the one of type "Mail". The valid address is then typed into the same field.
    void TypeMail() {
        Fill("mail address", "nova.example.org");
        Tap("ok");
        EXPECT_TRUE(WaitUntil([] { return Step() && Step()->type == "Mail"; })) << "a wrong address keeps the panel";
        Fill("mail address", servers.Named("nova") + "@example.org");
        Tap("ok");
    }

    // Both texts have more than 8 characters, 13 and 12, so the difference between them is what is
    // refused, not their length. Only the second field is typed again, as the first already holds
    // the right password.
    void TypePassword() {
        Fill("password, at least 8 characters", "correct horse");
        Fill("password again", "correct hose");
        Tap("ok");
        EXPECT_TRUE(WaitForText("The passwords to not match."));
        Snap("passwords-differ");
        Fill("password again", "correct horse");
        Tap("ok");
    }
};

TEST_P(Newcomer, LearnsTheGameEndsInTheLobbyWithThreeMatchesAndGetsABotsAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartTheTutorial());
    std::set<std::string> seen;
    while (const std::optional<Tutorial::State> step = Step()) {
        // insert reports false for an id that is there already, so a tutorial that goes round in a
        // circle fails here instead of looping for ever.
        ASSERT_TRUE(seen.insert(step->id).second) << "step " << step->id << " came round again";
        ASSERT_NO_FATAL_FAILURE(Pass(*step));
    }
    // A lower bound, so that a tutorial that breaks off early does not pass for a finished one.
    EXPECT_GE(seen.size(), 20U);

    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitForTheFirstMatches());
    EXPECT_TRUE(WaitForText(servers.Named("Nova")));
    Snap("lobby");

    // The first match that waits for the player: a turn, and the bot's answer, which the match then holds.
    const GameList::Entry mine = WaitForMyTurn();
    TapMatch(mine.Id);
    ASSERT_TRUE(WaitForScreen("Playscreen"))
        << mine.Name << " does not open: " << ScreenShown() << (ShowsMessage() ? ", with a message" : "")
        << (IsBusy() ? ", busy" : "");
    // The history before the player's turn is the mark for the loop below: from 4 entries, the
    // player's turn makes 5 and the bot's answer 6, which is turns + 2.
    const std::size_t turns = Data::Instance()->TovaroGameState.History.size();
    Snap("first-match");
    PlayATurn();
    ReturnToLobby();
    Snap("turn-sent");
    // Real time, not the game's, as the bot's answer comes from the backend.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        TapMatch(WaitForMyTurn(mine.Id).Id);
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        if (Data::Instance()->TovaroGameState.History.size() >= turns + 2) {
            break;
        }
        // The match is left and opened again for each look at its history.
        ReturnToLobby();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << mine.Name << " does not answer";
    }
    Snap("answered");
}

TEST_P(Newcomer, WatchesAnnasMoveSlowlyEnoughToFollowAndGoesOnOnceItHasEnded) {
    ASSERT_NO_FATAL_FAILURE(StartTheTutorial());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo("their-turn"));
    // The button is pressed by hand instead of through Pass, which would wait until the replay is
    // over and leave nothing to watch.
    const Engine::Ref<Engine::Button> showMe = FindButton("show me");
    ASSERT_TRUE(showMe);
    ASSERT_TRUE(WaitUntil([&] { return showMe->IsInteractable() && showMe->IsTakingPresses(); }));
    Click(showMe->Object());
    // Checked straight after the click without a wait, so that the time counted below starts at
    // the tap.
    ASSERT_TRUE(Step() && Step()->id == "replay");
    // Copied out, because Step() returns a temporary. Taking the move from the step itself keeps
    // the test in line with the tutorial's data.
    const Tutorial::Move move = Step()->playscreenSetup->moves.front();
    const Vector2i from = move.from.ToV2i();

    // Her piece, watched frame by frame, in seconds since the tap: when it leaves its square, and when it has arrived
    // on the next, which its view then stands for.
    constexpr double Tick = 1.0 / 30;
    std::optional<double> left;
    std::optional<double> arrived;
    double now = 0;
    // Ends as soon as the step changes, so now is afterwards the time at which the replay step
    // ended. The 10 seconds bound a replay that never does.
    for (; now < 10 && Step() && Step()->id == "replay"; now += Tick) {
        const GameLoop& loop = *GameLoop::Instance();
        // Searched anew in each frame by the square that the piece stands for. That stays the old
        // one while its picture travels, so finding no piece there means that it has arrived.
        const auto hers = std::ranges::find_if(
            loop.pieces, [&](const Engine::Ref<Piece>& piece) { return piece->IsInGame && piece->Pos == from; });
        if (hers == loop.pieces.end()) {
            // value_or keeps the first time, as the square stays empty in the frames that follow.
            arrived = arrived.value_or(now);
        } else if (glm::distance((*hers)->Object().Transform.Position(), loop.ToWorld(from)) > 1e-3f && !left) {
            left = now;
        } else if (left && now - *left > 0.2 && now - *left <= 0.2 + Tick) {
            // The window is one Tick wide, so the text is checked and the picture taken about 0.2
            // s into the move, not in each frame of it.
            EXPECT_TRUE(Shows("Watch Anna's move.")) << "the text stays while her piece moves";
            Snapshot(TestName() + "-replay-under-way");
        }
        Frame(Tick);
    }
    ASSERT_TRUE(left && arrived) << "her move was not replayed";
    // For example, a piece that leaves at 0.5 s and arrives at 1.1 s waits long enough and travels
    // for 0.6 s; the step must then have changed before 1.6 s.
    EXPECT_GE(*left, 0.3) << "the board before her move is seen first";
    EXPECT_GE(*arrived - *left, 0.4) << "her piece moves slowly enough to follow";
    EXPECT_LT(now - *arrived, 0.5) << "the step moves on once the replay has ended";
    ASSERT_TRUE(Step()) << "the tutorial ended";
    EXPECT_EQ(Step()->id, "pushed-out");
    Snap("replayed");
}

TEST_P(Newcomer, SeesTheLineStopAtTheBlockerAlreadyWhileDraggingTowardsIt) {
    ASSERT_NO_FATAL_FAILURE(StartTheTutorial());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo("blocker"));
    // PlayUpTo has returned without a failure, so there is a step to read.
    const Tutorial::State step = *Step();
    const Vector2i from = TutorialRunner::ParseFieldString(step.playfieldEnabledPieces->front());
    const Vector2i to = TutorialRunner::ParseFieldString(step.playfieldEnabledFields->front());

    // Pressed, dragged to the unlocked square and held there.
    Engine::Input::Inject(Engine::MouseMove{BoardPointer::Pixel(from)});
    // The move comes before the press, so that the button goes down on the piece.
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
    Frame();
    // Three stops with a frame each, so the game sees the pointer travel: between pixels 100 and
    // 200 it passes 130 and 160.
    for (float t : {0.3f, 0.6f, 1.0f}) {
        Engine::Input::Inject(Engine::MouseMove{glm::mix(BoardPointer::Pixel(from), BoardPointer::Pixel(to), t)});
        Frame();
    }
    // The button is still down here; the preview under test exists only during the drag.
    Snap("held-towards-the-blocker");
    const GameLoop& loop = *GameLoop::Instance();
    for (const Engine::Ref<Piece>& piece : loop.pieces) {
        // The renderer's position relative to its piece, so its length is how far the picture is
        // pulled off the square, whatever the direction.
        const float lean = glm::length(piece->Renderer->Object().Transform.LocalPosition);
        if (piece->Pos == from) {
            EXPECT_LE(lean, loop.DragPreviewRadiusBlocked + 1e-3f)
                << "the pressed piece pulls as at a line that cannot move";
        } else {
            EXPECT_LT(lean, 1e-3f) << "the piece on " << piece->Pos.x << "," << piece->Pos.y
                                   << " leans as if the line would move";
        }
    }

    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
    Frame();
    // The step moves on although no piece has moved, so the blocked attempt itself is what it
    // waits for.
    EXPECT_TRUE(WaitUntil([] { return Step() && Step()->id == "hole"; })) << "the refused shove is the lesson";
}

TEST_P(Newcomer, DoubleTapsOnTheTurnsButtonsAndOnATextSkipNoText) {
    ASSERT_NO_FATAL_FAILURE(StartTheTutorial());
    // A hasty newcomer taps twice where each step's button stands: the next step's button there takes neither tap.
    struct Hasty {
        std::string_view Step;
        std::string_view Button;
        std::string_view Next;
        std::string_view NextText;
    };
    // The entries stand in the order of the tutorial, since PlayUpTo only goes forward and the
    // second one starts from where the first has ended.
    for (const Hasty& hasty :
         {Hasty{"confirm", "confirm", "goal", "You win by covering both amber flags"},
          Hasty{"out", "continue", "extra-for-owner", "But a piece that goes out gives its owner an extra move"}}) {
        ASSERT_NO_FATAL_FAILURE(PlayUpTo(hasty.Step));
        Engine::Ref<Engine::Button> button;
        // The button is looked up in each round, as it may not be there yet when the wait begins.
        ASSERT_TRUE(WaitUntil([&] {
            button = FindButton(hasty.Button);
            return button && button->IsInteractable() && button->IsTakingPresses();
        })) << hasty.Step;
        Engine::Canvas& canvas = *button->Object().GetComponentInParent<Engine::Canvas>();
        // Brings the positions up to date before the button's middle is worked out from them.
        canvas.Layout();
        const Engine::Rect area = button->Object().GetComponent<Engine::RectTransform>()->LocalRect();
        // Min plus half the size is the middle in the button's own space: Min (-50, -20) with Size
        // (100, 40) gives (0, 0). The 1 as third coordinate lets the matrix apply its translation
        // as well.
        const Engine::Vec2 middle(canvas.ToPixels(button->Object()) * glm::vec3(area.Min + area.Size / 2.0f, 1));
        Engine::Input::Inject(Engine::MouseMove{middle});
        // The pointer stays where it is, so the second tap lands on the same spot even if the
        // first has already brought up the next step. Each tap takes 0.15 s of game time, which is
        // also the time between the two presses.
        for (int tap = 0; tap < 2; ++tap) {
            Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
            Frame(0.05);
            Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
            Frame(0.05);
            Frame(0.05);
        }
        Settle();
        ASSERT_TRUE(Step()) << hasty.Step;
        EXPECT_EQ(Step()->id, hasty.Next) << "a double tap on " << hasty.Button << " skipped a step";
        EXPECT_TRUE(Shows(hasty.NextText)) << hasty.Step;
        Snap(std::string(hasty.Next));
    }
}

TEST_P(Newcomer, WhoseSignUpTheServerCutsOffFinishesTheSameAccountOnTheFormWithWhatWasTyped) {
    // The test kills the server and starts it again, so it needs one that belongs to this run.
    if (GetParam() != Where::GameServer || !servers.IsOwn()) {
        GTEST_SKIP() << "stops the game server";
    }
    const std::string nova = servers.Named("Nova");
    const std::string mail = servers.Named("nova") + "@example.org";
    ASSERT_NO_FATAL_FAILURE(StartTheTutorial());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo("username"));

    // A name longer than the server takes is refused on the name step, not after the password.
    Fill("name", std::string(129, 'N'));
    Tap("ok");
    EXPECT_TRUE(WaitForText("This username is too long. You can use at most 128 characters."));
    Snap("name-too-long");
    ASSERT_TRUE(Step() && Step()->id == "username") << "the name step stays for another try";
    Fill("name", nova);
    Tap("ok");
    // The fields are filled here directly and not through Answer, so the wait for the fade has to
    // be made here too.
    ASSERT_TRUE(WaitUntil([] { return Step() && Step()->id == "mail" && !IsFading(); }));
    Fill("mail address", mail);
    Tap("ok");
    ASSERT_TRUE(WaitUntil([] { return Step() && Step()->id == "password" && !IsFading(); }));
    Fill("password, at least 8 characters", "correct horse");
    Fill("password again", "correct horse");

    // The server goes away as soon as it has made the user, before the account has its name and its matches.
    const Engine::Ref<Engine::Button> ok = FindButton("ok");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WaitUntil([&] { return ok->IsInteractable() && ok->IsTakingPresses(); }));
    Click(ok->Object());
    const std::string key = Settings::Current()->GameServer.Key;
    // In fmt a doubled brace stands for a single one, so the text becomes a JSON object with the
    // mail as its only member.
    const std::string ask = fmt::format(R"({{"mail":"{}"}})", mail);
    // Asks the server itself, past the game, whether it knows the mail yet. That catches the
    // moment when the user exists while the game is still busy with the rest of the sign-up.
    ASSERT_TRUE(WaitUntil([&] {
        const HttpReply known =
            HttpClient(servers.ServerPort()).Ask("POST", "/v2/rpc/v1_check_user?unwrap&http_key=" + key, ask);
        return known.Body.find(R"("mail":true)") != std::string::npos;
    }));
    // SIGKILL cannot be caught, so the server gets no chance to finish what it was doing.
    servers.StopServer(SIGKILL);
    ASSERT_TRUE(WaitForScreen("Registration"));
    Snap("sign-up-cut-off");
    EXPECT_EQ(FieldText("name"), nova) << "what was typed stays";
    EXPECT_EQ(FieldText("mail address"), mail);
    EXPECT_EQ(FieldText("password, at least 8 characters"), "correct horse");
    EXPECT_EQ(FieldText("password again"), "correct horse");

    // Back again, the same sign-up finishes that account: its name, and the matches that the tutorial promised.
    servers.RestartServer(SIGKILL);
    // The form still holds what was typed, so the same name, mail and password are sent again, now
    // for a user that exists.
    Tap("sign up");
    ASSERT_TRUE(WaitForScreen("Main")) << (ShowsMessage() ? "with a message" : "");
    ASSERT_TRUE(WaitForTheFirstMatches());
    EXPECT_TRUE(WaitForText(nova));
    Snap("lobby");
    // Bob asks the server through a backend of his own, so the name he gets back is the stored one
    // and not merely what the window shows.
    const std::unique_ptr<Tovaro::BackendNakama> bobs = OtherPlayer::NewBackend(servers.ServerUrl());
    const Tovaro::Session bob = Await(bobs->Signup(servers.Named("Bob"), "battery staple", "bob@example.org"));
    Await(bobs->AddFriend(bob, nova));
    const std::vector<Tovaro::Friend> friends = Await(bobs->ListFriends(bob));
    ASSERT_EQ(friends.size(), 1U);
    EXPECT_EQ(friends.front().Name, nova) << "the account has its display name";
    // The attempts made while the server was away.
    log.Take(Engine::LogType::Exception);
    log.Take(Engine::LogType::Error);
}

// The empty first argument leaves the test names without a prefix; each ends in the text that the
// function below returns.
INSTANTIATE_TEST_SUITE_P(, Newcomer, testing::Values(Journey::Where::LocalBackend, Journey::Where::GameServer),
                         [](const testing::TestParamInfo<Journey::Where>& where) {
                             // GoogleTest needs a different name for each value. Any value but
                             // LocalBackend gets the second name, so a third one in the list would
                             // need a name of its own here.
                             return where.param == Journey::Where::LocalBackend ? "OnTheLocalBackend"
                                                                                : "OnTheGameServer";
                         });

} // namespace
