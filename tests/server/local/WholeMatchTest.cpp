/*
 * Plays one match from sign-up to rating and checks that its result survives a restart. The
 * player's turns come from the same move picker that BestTurn wraps, and the bot answers in the
 * periodic work. The backend is then built anew on the same folder, and session, row, board and
 * login are compared with what was seen before.
 */
#include "LocalBackend.h"

using namespace Tovaro;
using testing::Gt;
using testing::SizeIs;

namespace {

TEST_F(LocalBackend, APlayerIsMatchedWithABotPlaysItToTheEndAndIsRatedWhichOutlivesARestart) {
    const Session session = SignUp("ada");
    backend->SaveSession(session);
    const RunningGameRequest request = Await(backend->RequestGameRunFromRandom(session));
    Tick();

    std::vector<RunningGame> rows = Rows(session);
    ASSERT_THAT(rows, SizeIs(1));
    ASSERT_TRUE(rows[0].Opponent) << "no bot has joined";
    EXPECT_FALSE(rows[0].IsWaitingMatchmakingRequest);
    // The id is empty if the request was only queued; otherwise the bot must have joined that very
    // match.
    if (!request.RunningGameId.empty()) {
        EXPECT_EQ(rows[0].Id, request.RunningGameId);
    }
    const Player bot = *rows[0].Opponent;

    int turns = 0;
    // Each pass is one turn of either side, with the rows read again after it. The limit of 200
    // turns a match that never ends into a failure.
    for (; !rows[0].IsFinished && turns < 200; rows = Rows(session)) {
        ++turns;
        if (rows[0].IsMyTurn) {
            Await(backend->SendTurnToRunningGame(session, rows[0],
                                                 BestTurn(Await(backend->GetRunningGameState(session, rows[0])))));
        } else {
            Tick();
        }
    }
    ASSERT_TRUE(rows[0].IsFinished) << "still going after " << turns << " turns";
    const RunningGame finished = rows[0];
    EXPECT_NE(finished.IsWinner, finished.IsLooser);
    EXPECT_THAT(finished.RatingNew, Gt(0));
    EXPECT_EQ(finished.RatingOld, 0);
    EXPECT_EQ(finished.RankOld, -1);
    // Only the player and the bot have a rating by now, so no rank beyond 2 is possible.
    EXPECT_THAT(finished.RankNew, testing::AnyOf(1, 2));
    EXPECT_EQ(Await(backend->GetRating(session, session.Me.Player)), finished.RatingNew);
    EXPECT_NE(Await(backend->GetRating(session, bot)), finished.RatingNew);

    const GameState played = Await(backend->GetRunningGameState(session, finished));
    EXPECT_THAT(played.History, SizeIs(Gt(2)));
    backend.reset();
    backend = Start();

    EXPECT_EQ(backend->LoadSession().value().Id, session.Id);
    rows = Rows(session);
    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0].ToString(), finished.ToString());
    EXPECT_EQ(rows[0].RatingNew, finished.RatingNew);
    EXPECT_EQ(rows[0].RankNew, finished.RankNew);
    EXPECT_EQ(Await(backend->GetRunningGameState(session, finished)).Current, played.Current);
    EXPECT_EQ(Await(backend->LoginByName("ada", "ada-secret")).Me.Id, session.Me.Id);
}

} // namespace
