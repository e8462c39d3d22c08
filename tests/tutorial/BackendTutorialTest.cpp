/*
 * Checks how BackendTutorial sits between the game and the backend it owns: calls pass through
 * while it is inactive, and scripted answers come back while it is active. Calls about the
 * scripted opponent stay inside it in both states. The wrapped backend is a strict mock, so a call
 * that reaches it without a matching expectation fails the test. Answers and bus messages are
 * noted in one journal, and comparing its joined text checks their order as well as their content.
 */
#include "tutorial/BackendTutorial.h"

#include "kit/QxMessenger.h"
#include "support/EngineTest.h"
#include "support/Journal.h"
#include "support/MockBackend.h"

#include <gmock/gmock.h>

using testing::_;
using testing::Return;

namespace {

class BackendTutorialTest : public EngineTest {
protected:
    BackendTutorialTest() {
        auto made = std::make_unique<testing::StrictMock<MockBackend>>();
        // A strict mock fails on calls nobody expected, so GetGame is allowed any number of times,
        // including none.
        EXPECT_CALL(*made, GetGame()).Times(testing::AnyNumber());
        // Taken before the move, because made is null once the tutorial has it.
        wrapped = made.get();
        tutorial = std::make_unique<BackendTutorial>(std::move(made));
    }

    // Owned by tutorial, so it dangles as soon as tutorial is reset.
    testing::StrictMock<MockBackend>* wrapped = nullptr;
    std::unique_ptr<BackendTutorial> tutorial;
    Engine::Ref<Engine::SceneObject> listener = Engine::Scene::Create();
    Journal journal;
};

// Carries the same id and name as the opponent in the rows of the scripted lobby.
const Tovaro::Player Opponent{.Id = "opponent", .Name = "Anna"};
const Tovaro::Player Someone{.Id = "p-1", .Name = "Ben"};

} // namespace

TEST_F(BackendTutorialTest, IsTheInstanceWhileItLives) {
    EXPECT_EQ(BackendTutorial::Instance, tutorial.get());
    tutorial.reset();
    EXPECT_EQ(BackendTutorial::Instance, nullptr);
}

TEST_F(BackendTutorialTest, WhenInactiveForwardsAllButTheScriptedOpponent) {
    // These two promises stay pending, since only the forwarding matters here; the rating resolves
    // because its value is compared below.
    EXPECT_CALL(*wrapped, ListRunningGames(_)).WillOnce(Return(Engine::Promise<std::vector<Tovaro::RunningGame>>()));
    EXPECT_CALL(*wrapped, SendTurnToRunningGame(_, _, _)).WillOnce(Return(Engine::Promise<>()));
    EXPECT_CALL(*wrapped, GetRating(_, Someone)).WillOnce(Return(Engine::Promise<int>::Resolved(1612)));
    EXPECT_CALL(*wrapped, Update());
    tutorial->ListRunningGames({}).Done();
    tutorial->SendTurnToRunningGame({}, {}, {}).Done();
    tutorial->Update();

    // The mock expects nothing for this opponent, so forwarding either call in either state would
    // fail. Each round notes 1500 and 11.
    for (const bool active : {false, true}) {
        tutorial->IsActive = active;
        tutorial->GetRating({}, Opponent).Done([&](int rating) { journal.Note(std::to_string(rating)); });
        tutorial->GetMatchesStarted({}, Opponent).Done([&](int count) { journal.Note(std::to_string(count)); });
    }
    // IsActive is still true from the last round, so this also shows that another player's rating
    // is forwarded while the tutorial is active.
    tutorial->GetRating({}, Someone).Done([&](int rating) { journal.Note(std::to_string(rating)); });

    EXPECT_EQ(journal.Take(), "1500 11 1500 11 1612");
}

TEST_F(BackendTutorialTest, WhenActiveListsTheScriptedLobbyWithNewIds) {
    tutorial->IsActive = true;
    tutorial->mainSetup.games = {{.name = "First",
                                  .isMyTurn = true,
                                  .nameOpponent = "Anna",
                                  .timestamptLastChangeDelta = -60,
                                  .timestamptActionRequired = 3600}};
    std::vector<Tovaro::RunningGame> first;
    std::vector<Tovaro::RunningGame> second;

    tutorial->ListRunningGames({}).Done([&](const auto& rows) { first = rows; });
    tutorial->ListRunningGames({}).Done([&](const auto& rows) { second = rows; });

    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].Name, "First");
    EXPECT_TRUE(first[0].IsMyTurn);
    EXPECT_EQ(first[0].Opponent, (Tovaro::Player{.Id = "opponent", .Name = "Anna"}));
    // Both times are offsets from the current time, which the subtraction removes: 3600 - (-60) =
    // 3660.
    EXPECT_EQ(first[0].TimestampActionRequired - first[0].TimestampLastChange, 3660);
    EXPECT_EQ(first[0].Id.size(), 36);
    // The same script listed twice gives its match a new id each time.
    EXPECT_NE(first[0].Id, second[0].Id);
}

TEST_F(BackendTutorialTest, WhenActiveTellsTheBusBeforeAnswering) {
    tutorial->IsActive = true;
    QxMessenger::AddListener<>("backend.tutorial.request-game-run-from-random", listener, journal.Noting("request"));
    QxMessenger::AddListener<>("backend.tutorial.get-running-game-state", listener, journal.Noting("state"));
    QxMessenger::AddListener<std::optional<Tovaro::Session>, Tovaro::RunningGame, Tovaro::NewTurn>(
        "backend.tutorial.send-turn-to-running-game", listener,
        [&](auto, const Tovaro::RunningGame& match, const Tovaro::NewTurn& turn) {
            journal.Note(match.Id + ":" + turn.TurnPayload);
        });

    // The listeners note their word before Done notes the answer, so swapping the two inside the
    // tutorial would change the journal's text. Nothing is expected of the wrapped backend, so
    // forwarding would fail too.
    tutorial->RequestGameRunFromRandom({}).Done([&](const auto& request) { journal.Note(request.RunningGameId); });
    tutorial->GetRunningGameState({}, {}).Done([&](const Tovaro::GameState& state) { journal.Note(state.Id); });
    tutorial->SendTurnToRunningGame({}, {.Id = "r-1"}, {.TurnPayload = "turn"}).Done(journal.Noting("sent"));

    EXPECT_EQ(journal.Take(), "request dummy state dummy r-1:turn sent");
}

TEST_F(BackendTutorialTest, AGiveUpOrNudgeInAScriptedMatchNeverReachesTheServer) {
    const Tovaro::RunningGame scripted{.Id = "0b6f5c1e-scripted", .Opponent = Opponent};
    const Tovaro::RunningGame real{.Id = "r-1", .Opponent = Someone};
    // The matcher accepts only r-1, and only once. A scripted match passed on to the mock would
    // match no expectation and fail.
    EXPECT_CALL(*wrapped, AbandonRunningGame(_, testing::Field(&Tovaro::RunningGame::Id, "r-1")))
        .WillOnce(Return(Engine::Promise<>::Resolved()));
    EXPECT_CALL(*wrapped, NudgeOpponent(_, testing::Field(&Tovaro::RunningGame::Id, "r-1")))
        .WillOnce(Return(Engine::Promise<>::Resolved()));

    for (const bool active : {false, true}) {
        tutorial->IsActive = active;
        tutorial->AbandonRunningGame({}, scripted).Done(journal.Noting("gave up"));
        tutorial->NudgeOpponent({}, scripted).Done(journal.Noting("nudged"));
    }
    // Still active after the loop, yet a match against a real opponent goes to the server.
    tutorial->AbandonRunningGame({}, real).Done(journal.Noting("gave up"));
    tutorial->NudgeOpponent({}, real).Done(journal.Noting("nudged"));

    EXPECT_EQ(journal.Take(), "gave up nudged gave up nudged gave up nudged");
}
