/*
 * Tests friends, matchmaking, play against bots, ratings and giving up on a local backend. A
 * request may open a match at once or only wait; in these tests opponents join and bots move in
 * the periodic work that Tick runs. Where a test needs a state that plain play would hardly reach,
 * it edits the stored data with Stored and Store, and the following jobs work from that file.
 * Results are read from the rows that a session sees and from the stored records.
 */
#include "LocalBackend.h"
#include "backend/TimeUtils.h"
#include "server/local/detail/Records.h"

#include <functional>

using namespace Tovaro;
using StringSerializationAPI::Serialize;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

namespace {

// Adds the steps that the tests on matches share: getting a bot as opponent, opening a match that
// nobody has joined yet, and finding a row by its match id.
class LocalMatches : public LocalBackend {
protected:
    /// A match against a bot, with the player to move.
    RunningGame MatchWithBot(const Session& session) {
        Await(backend->RequestGameRunFromRandom(session));
        Tick();
        const std::vector<RunningGame> rows = Rows(session);
        EXPECT_THAT(rows, SizeIs(1));
        // EXPECT does not stop the helper, so at ends the test with an exception if there is no
        // row.
        EXPECT_TRUE(rows.at(0).Opponent);
        return rows.at(0);
    }

    /// Requests matches until one opens at once, and gives the number of requests.
    int OpenMatch(const Session& session, std::string& matchId) {
        int requests = 1;
        // An empty id means that the request was only queued. If the third request opens a match,
        // the result is 3 and two queued requests stay behind as rows of their own.
        for (; (matchId = Await(backend->RequestGameRunFromRandom(session)).RunningGameId).empty(); ++requests) {
        }
        return requests;
    }

    RunningGame Row(const Session& session, const std::string& matchId) {
        const std::vector<RunningGame> rows = Rows(session);
        const auto row = std::ranges::find(rows, matchId, &RunningGame::Id);
        EXPECT_NE(row, rows.end());
        // A missing row has already failed the test; the empty one keeps the end iterator from
        // being read.
        return row == rows.end() ? RunningGame() : *row;
    }
};

TEST_F(LocalMatches, FriendsGoByTheSessionNotByTheUserThatItClaims) {
    const Session ada = SignUp("ada");
    Session bobAsAda = SignUp("bob");
    // The session id stays bob's while the user in it says ada, so whatever goes by the id acts
    // for bob.
    bobAsAda.Me = ada.Me;

    Await(backend->AddFriend(bobAsAda, "ada"));
    Await(backend->AddFriend(bobAsAda, "qmvz1"));
    Await(backend->RemoveFriend(bobAsAda, "qmvz1"));
    EXPECT_THAT(Await(backend->ListFriends(bobAsAda)), ElementsAre(Field(&Friend::Name, "ada")));
    EXPECT_THAT(Await(backend->ListFriends(ada)), IsEmpty());

    const Session stale{"s-gone", ada.Me};
    // Wrapped in functions so that each job starts only when its own failure is awaited.
    // ListFriends drops its result to fit the common promise type.
    const std::vector<std::function<Engine::Promise<>()>> refused{
        [&] { return backend->AddFriend(stale, "bob"); },
        [&] { return backend->RemoveFriend(stale, "bob"); },
        [&] { return backend->ListFriends(stale).Then([] {}); },
        [&] { return backend->AbandonRunningGame(stale, {}); },
    };
    for (const auto& operation : refused) {
        EXPECT_EQ(FailureOf(operation()), "the session is not the local backend's");
    }
    EXPECT_EQ(backend->GetError()->Type, ErrorType::INVALID_SESSION);
    EXPECT_EQ(FailureOf(backend->ListFriends({})), "no session");
    EXPECT_EQ(backend->GetError()->Text, "no session");
}

TEST_F(LocalMatches, AFinishedMatchTakesNoTurnAndIsNotGivenUpTwice) {
    const Session ada = SignUp("ada");
    Session bobAsAda = SignUp("bob");
    bobAsAda.Me = ada.Me;
    const RunningGame match = MatchWithBot(ada);

    // Bob has no seat in this match, so the call goes through without an error and changes
    // nothing.
    Await(backend->AbandonRunningGame(bobAsAda, match));
    EXPECT_FALSE(Rows(ada)[0].IsFinished);

    Await(backend->AbandonRunningGame(ada, match));
    const RunningGame lost = Rows(ada)[0];
    EXPECT_TRUE(lost.IsFinished);
    EXPECT_TRUE(lost.IsLooser);
    EXPECT_EQ(lost.RatingNew, 1338);
    // Taken after the loss, to show that giving up again, the periodic work and a refused turn
    // leave matches and ratings as they are.
    const Data before = Stored();

    Await(backend->AbandonRunningGame(ada, match));
    Tick();
    EXPECT_EQ(FailureOf(backend->SendTurnToRunningGame(ada, lost, {"{}", "{}"})), "the match is over");
    const Data after = Stored();
    EXPECT_EQ(Serialize(after.running_games), Serialize(before.running_games));
    EXPECT_EQ(Serialize(after.ratings), Serialize(before.ratings));
    EXPECT_EQ(Await(backend->GetRating(ada, ada.Me.Player)), 1338);
}

TEST_F(LocalMatches, GivingUpAMatchThatNobodyHasJoinedEndsItUnratedAndWithdrawsItsRequest) {
    const Session ada = SignUp("ada");
    std::string matchId;
    OpenMatch(ada, matchId);
    Await(backend->AbandonRunningGame(ada, Row(ada, matchId)));
    // If the request were still there, this tick could seat a bot in a match that has already
    // ended.
    Tick();

    const RunningGame ended = Row(ada, matchId);
    EXPECT_TRUE(ended.IsFinished);
    EXPECT_FALSE(ended.Opponent);
    EXPECT_EQ(ended.RatingNew, 0);
    EXPECT_EQ(Await(backend->GetRating(ada, ada.Me.Player)), 0);
    for (const Local::MatchmakingRequest& request : Stored().matchmaking_requests) {
        EXPECT_NE(request.running_game_id, matchId);
    }
}

TEST_F(LocalMatches, ARequestWhoseMatchHasGoneWaitsLikeOneWithout) {
    const Session ada = SignUp("ada");
    std::string matchId;
    const int requests = OpenMatch(ada, matchId);
    // The empty list of scripted matches removes the open match but leaves its request, which now
    // points at a match that does not exist. All requests therefore show up as waiting.
    Await(backend->SetupPostTutorialState(ada, {}));
    const std::vector<RunningGame> waiting = Rows(ada);
    EXPECT_THAT(waiting, SizeIs(requests));
    EXPECT_THAT(waiting, Each(Field(&RunningGame::IsWaitingMatchmakingRequest, true)));

    Tick();
    for (const Local::MatchmakingRequest& request : Stored().matchmaking_requests) {
        EXPECT_FALSE(request.HasRunningGame());
    }
    for (const RunningGame& row : Rows(ada)) {
        EXPECT_TRUE(row.IsWaitingMatchmakingRequest || row.Opponent) << row.ToString();
    }
}

TEST_F(LocalMatches, WhenTheScriptedOpponentWinsTheBotInItsSeatWinsAndIsRated) {
    const Session ada = SignUp("ada");
    Tick();
    // The opponent has the first seat and is to move, so the bot that takes this seat can win
    // within the one tick below.
    const std::string script = VornCore::GameState::ToJson(Boards::Seated(Boards::NearlyWon, "opponent", "self"));
    Await(backend->SetupPostTutorialState(ada, {{.Current = script,
                                                 .Initial = script,
                                                 .OpponentName = "Anna",
                                                 .IsOpponentActivePlayer = true,
                                                 .IsSelfPlayer0 = false}}));
    Tick();

    const RunningGame lost = Rows(ada).at(0);
    EXPECT_TRUE(lost.IsFinished);
    EXPECT_TRUE(lost.IsLooser);
    EXPECT_EQ(lost.Opponent->Name, "Anna");
    // Winner and loser end up 162 points either side of 1500.
    EXPECT_EQ(Await(backend->GetRating(ada, *lost.Opponent)), 1662);
    EXPECT_EQ(lost.RatingNew, 1338);
}

TEST_F(LocalMatches, ExperiencedPlayersArePairedByRatingAndThenByWaitingTime) {
    const std::vector<Session> sessions{SignUp("ann"), SignUp("ben"), SignUp("cat"), SignUp("dan")};
    Data data = Stored();
    for (const Session& session : sessions) {
        data.SetUserGameData(session.Me.Id, Title.Id, "match_stats", Local::MatchStats{3, 3});
        data.matchmaking_requests.push_back({session.Me.Id, Title.Id, std::nullopt, TimeUtils::UnixTimeNow()});
    }
    // Players without a rating count as 1500, which puts cat 400 points away from the other three.
    // Ann, ben and dan are equal, but ann and ben asked first, so dan is left over with cat.
    data.ratings.push_back({sessions[2].Me.Id, Title.Id, 1900, 100});
    Store(data);

    // Equal ratings are enough at once; 400 points apart need half a day of waiting.
    Tick();
    EXPECT_THAT(Stored().matchmaking_requests, SizeIs(2));
    const RunningGame first = Rows(sessions[0]).at(0);
    EXPECT_EQ(first.Opponent->Name, "ben");
    EXPECT_TRUE(first.IsMyTurn);
    EXPECT_TRUE(Rows(sessions[3]).at(0).IsWaitingMatchmakingRequest);

    // 12 hours of 3,600 seconds, the wait that makes a gap of 400 points acceptable.
    clock->Advance(43200);
    Tick();
    EXPECT_THAT(Stored().matchmaking_requests, IsEmpty());
    EXPECT_EQ(Rows(sessions[2]).at(0).Opponent->Name, "dan");
}

TEST_F(LocalMatches, ARowThatThePeriodicWorkCannotDoIsReportedOnceAndTheRestGoesOn) {
    const Session ada = SignUp("ada");
    const RunningGame withBot = MatchWithBot(ada);
    Data data = Stored();
    // The seat to move says the bot, the board says ada, so the bot's move is refused.
    Local::RunningGame muddled = *data.GetRunningGame(withBot.Id);
    muddled.id = "r-muddled";
    // Swaps seat 0 and seat 1 in the record, while the board inside it keeps its own player to
    // move.
    muddled.active_player_idx = 1 - muddled.active_player_idx;
    data.running_games.push_back(muddled);
    data.matchmaking_requests.push_back({"u-gone", Title.Id, std::nullopt, TimeUtils::UnixTimeNow()});
    // Store replaces the whole file, so it has to come before the jobs below, whose changes it
    // would otherwise undo.
    Store(data);
    Await(backend->SendTurnToRunningGame(ada, withBot, BestTurn(Await(backend->GetRunningGameState(ada, withBot)))));
    const Session bob = SignUp("bob");
    Await(backend->RequestGameRunFromRandom(bob));

    Tick();
    // The muddled match is still there for a second run, but the log checked at the end may hold
    // just one line about it.
    Tick();

    EXPECT_TRUE(Row(ada, withBot.Id).IsMyTurn) << "the bot has not moved";
    EXPECT_TRUE(Rows(bob).at(0).Opponent) << "bob has no bot";
    EXPECT_THAT(Stored().matchmaking_requests, IsEmpty());
    EXPECT_THAT(Stored().GetRunningGame("r-muddled")->turns, IsEmpty());
    EXPECT_THAT(log.Take(Engine::LogType::Error),
                ElementsAre(testing::HasSubstr("matchmaking request of u-gone"), testing::HasSubstr("r-muddled")));
}

} // namespace
