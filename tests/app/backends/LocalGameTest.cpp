#include "app/backends/Backends.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "kit/QxRandomHelper.h"
#include "rules/Gameplay.h"
#include "rules/VornAi.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::Gt;
using testing::SizeIs;

namespace {

struct DataFolder {
    TempFolder Folder;
};

/// The game's own backend and facade, over a fresh data folder, with no screen and no server.
class LocalGame : DataFolder, public EngineTest {
protected:
    // Seeded, since two bots' styles can chase each other round for ever on some draws.
    LocalGame() : EngineTest({.PersistentDataPath = Folder.Path}) {
        Engine::Random::Seed(11);
        QxRandomHelper::Seed(11);
        Backends::StartLocal();
    }
    ~LocalGame() override { TApi::Shutdown(); }

    /// The only match, once the backend's periodic work has run.
    Tovaro::RunningGame OnlyMatch() {
        TApi::Update();
        const std::vector<Tovaro::RunningGame> rows = Await(TApi::ListRunningGames());
        EXPECT_THAT(rows, SizeIs(1));
        return rows.at(0);
    }

    /// The best move for the side to move, as the client sends it.
    Tovaro::NewTurn BestTurn(const Tovaro::RunningGame& match) {
        VornCore::Gameplay gameplay;
        gameplay.State = VornCore::GameState::FromJson(Await(TApi::GetRunningGameState(match)).Current);
        const auto turn = VornCore::VornAi::PickBestTurn(gameplay, VornCore::AIType::AgDefSprinter);
        EXPECT_TRUE(turn) << "no legal move";
        gameplay.ApplyTurn(*turn, false);
        return {VornCore::TurnGroup::ToJson({.turns = {*turn}}), VornCore::GameState::ToJson(gameplay.State)};
    }
};

} // namespace

TEST_F(LocalGame, ANewPlayerPlaysABotToTheEndIsRatedAndFindsItAllAfterARestart) {
    const Tovaro::Session session = Await(TApi::Signup("ada", "correct horse", "ada@example.org"));
    Await(TApi::RequestGameRunFromRandom());

    Tovaro::RunningGame match = OnlyMatch();
    ASSERT_TRUE(match.Opponent && match.Opponent->HasId()) << "no bot has joined";
    for (int turns = 0; !match.IsFinished && turns < 300; ++turns, match = OnlyMatch()) {
        if (match.IsMyTurn) {
            Await(TApi::SendTurnToRunningGame(match, BestTurn(match)));
        }
    }
    ASSERT_TRUE(match.IsFinished);
    EXPECT_NE(match.IsWinner, match.IsLooser);
    EXPECT_THAT(match.RatingNew, Gt(0));
    EXPECT_EQ(Await(TApi::GetRating(session.Me.Player)), match.RatingNew);
    const Tovaro::GameState played = Await(TApi::GetRunningGameState(match));
    EXPECT_THAT(played.History, SizeIs(Gt(4)));

    TApi::Shutdown();
    Backends::StartLocal();

    ASSERT_TRUE(TApi::HasSession());
    EXPECT_EQ(TApi::Session->Id, session.Id);
    EXPECT_EQ(OnlyMatch().ToString(), match.ToString());
    EXPECT_EQ(Await(TApi::GetRunningGameState(match)).Current, played.Current);
    TApi::Logout().Done();
    EXPECT_EQ(Await(TApi::LoginByMail("ada@example.org", "correct horse")).Me.Id, session.Me.Id);
}
