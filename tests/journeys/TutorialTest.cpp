#include "journeys/Journey.h"
#include "playfield/Data.h"
#include "playfield/GameLoop.h"
#include "support/BoardPointer.h"
#include "tutorial/TutorialRunner.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace {

/// A newcomer who taps "I'm new here" and does what each step of the shipped tutorial asks, the way it asks for it:
/// taps the panel's button, drags the unlocked piece to the unlocked square, confirms, undoes, starts a match and
/// types the new account. Every step leaves a picture.
class Newcomer : public Journey, public testing::WithParamInterface<Journey::Where> {
protected:
    Newcomer() : Journey({}, GetParam()) {}

    static std::optional<Tutorial::State> Step() {
        const Engine::Ref<Data> data = Data::Instance();
        return data && data->IsTutorialActive ? data->ActiveTutorialState : std::nullopt;
    }

    /// Does what the step waits for.
    void Answer(const Tutorial::State& step) {
        ASSERT_TRUE(WaitUntil([] { return !IsFading(); }));
        const std::string condition = step.condition.value_or("");
        if (condition == "click") {
            Tap(step.buttonText);
        } else if (condition.starts_with("on-piece-moved")) {
            MoveTheUnlockedPiece(step);
        } else if (condition == "submit") {
            Tap("confirm");
        } else if (condition == "undo") {
            Tap("Undo");
        } else if (condition == "on-extra-move") {
            // A move first, which the extra move follows.
            MoveTheUnlockedPiece(step);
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
            ASSERT_EQ(condition, "replay-finished") << "a step that the newcomer cannot answer: " << step.id;
        }
    }

    /// Drags the piece that the step unlocks to the square that it unlocks.
    void MoveTheUnlockedPiece(const Tutorial::State& step) {
        ASSERT_TRUE(step.playfieldEnabledPieces && step.playfieldEnabledFields) << step.id;
        ASSERT_TRUE(
            WaitUntil([] { return GameLoop::Instance() && !GameLoop::Instance()->IsAnyPieceAnimationRunning(); }));
        BoardPointer::Drag(TutorialRunner::ParseFieldString(step.playfieldEnabledPieces->front()),
                           TutorialRunner::ParseFieldString(step.playfieldEnabledFields->front()), [this] { Frame(); });
        Settle();
    }

    /// A name too short first: its toast, and the panel stays for another try.
    void TypeName() {
        Fill("name", "No");
        Tap("ok");
        EXPECT_TRUE(WaitForText("This username is too short. You need at least 3 characters."));
        Snap("name-too-short");
        Fill("name", "Nova");
        Tap("ok");
    }

    void TypeMail() {
        Fill("mail address", "nova.example.org");
        Tap("ok");
        EXPECT_TRUE(WaitUntil([] { return Step() && Step()->type == "Mail"; })) << "a wrong address keeps the panel";
        Fill("mail address", "nova@example.org");
        Tap("ok");
    }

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
    ASSERT_TRUE(WaitForScreen("InterstitialPrivacy"));
    TapSwitch();
    Tap("accept");
    ASSERT_TRUE(WaitForScreen("Decision"));
    Tap("I'm new here");

    std::set<std::string> seen;
    ASSERT_TRUE(WaitUntil([] { return Step().has_value(); })) << "the tutorial does not start";
    while (const std::optional<Tutorial::State> step = Step()) {
        ASSERT_TRUE(seen.insert(step->id).second) << "step " << step->id << " came round again";
        Snap(step->id);
        Answer(*step);
        ASSERT_TRUE(WaitUntil([&] { return !Step() || Step()->id != step->id; }))
            << "stuck on step " << step->id << " on " << ScreenShown();
    }
    EXPECT_GE(seen.size(), 20U);

    ASSERT_TRUE(WaitForScreen("Main"));
    ASSERT_TRUE(WaitForTheFirstMatches());
    EXPECT_TRUE(WaitForText("Nova"));
    Snap("lobby");

    // The first match that waits for the player: a turn, and the bot's answer, which the match then holds.
    const GameList::Entry mine = WaitForMyTurn();
    TapMatch(mine.Id);
    ASSERT_TRUE(WaitForScreen("Playscreen"))
        << mine.Name << " does not open: " << ScreenShown() << (ShowsMessage() ? ", with a message" : "")
        << (IsBusy() ? ", busy" : "");
    const std::size_t turns = Data::Instance()->TovaroGameState.History.size();
    Snap("first-match");
    PlayATurn();
    ReturnToLobby();
    Snap("turn-sent");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        TapMatch(WaitForMyTurn(mine.Id).Id);
        ASSERT_TRUE(WaitForScreen("Playscreen"));
        if (Data::Instance()->TovaroGameState.History.size() >= turns + 2) {
            break;
        }
        ReturnToLobby();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << mine.Name << " does not answer";
    }
    Snap("answered");
}

INSTANTIATE_TEST_SUITE_P(, Newcomer, testing::Values(Journey::Where::LocalBackend, Journey::Where::GameServer),
                         [](const testing::TestParamInfo<Journey::Where>& where) {
                             return where.param == Journey::Where::LocalBackend ? "OnTheLocalBackend"
                                                                                : "OnTheGameServer";
                         });

} // namespace
