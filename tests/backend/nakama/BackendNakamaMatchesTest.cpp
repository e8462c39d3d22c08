/*
 * Checks how match requests become procedure calls with exact JSON payloads, and how the replies
 * become matches, states, ratings and requests. Each test scripts a reply under the procedure's
 * name, settles the backend call and then compares the result, the recorded payload or both. The
 * recorded call is a single line of text, so the payload has to be cut out of it before the next
 * request is made.
 */
#include "BackendNakamaFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class BackendNakamaMatchesTest : public BackendNakamaFixture {
protected:
    void SetUp() override { session = SignIn(); }

    /// The payload of the last procedure called.
    std::string LastPayload() const {
        // Finds the procedure by its " v1_" prefix, then the first space after it, and returns the
        // rest. In "Rpc tok-ann v1_nudge {...}" the prefix is at 11 and the next space at 20, so
        // the payload starts at 21. Later spaces stay part of the payload. The last call must be a
        // procedure call.
        const std::string& call = fake.Calls.back();
        return call.substr(call.find(' ', call.find(" v1_") + 1) + 1);
    }

    std::optional<Tovaro::Session> session;
};

} // namespace

TEST_F(BackendNakamaMatchesTest, ListedMatchesFindTheOpponentInEitherSeat) {
    // The five matches vary seat, active player and matchmaking; the later ones leave fields out
    // to show that a missing field is no failure.
    fake.Replies["v1_list_running_games"] = R"({"error":"","data":{"running_games":[
        {"id":"m1","name":"first","opponent_name":"bob","activePlayerId":"u1","player_id_0":"u1","player_id_1":"u2",
         "last_change":100,"action_required":200,"is_nudge_allowed":true,"rating_old":1500,"rating_new":1510,
         "finished":true,"winner":true},
        {"id":"m2","opponent_name":"bob","activePlayerId":"u2","player_id_0":"u2","player_id_1":"u1","looser":true},
        {"id":"m3","opponent_name":"bot","matchmaking":true,"player_id_0":"u1"},
        {"id":"m4","matchmaking":true,"activePlayerId":"u1","player_id_0":"u1","player_id_1":"u3"},
        {"id":"m5","player_id_0":"u1"}]}})";
    const auto listed = Settle(backend.ListRunningGames(session));
    ASSERT_TRUE(listed.Value) << listed.Failure;
    // This procedure takes the bare game id as its payload, not a JSON object.
    EXPECT_EQ(fake.Calls[0], "Rpc tok-ann v1_list_running_games game");

    for (const Tovaro::RunningGame& match : *listed.Value) {
        // The reply names no game and carries no ranks: the id comes from the backend's own game,
        // and the ranks stay at zero.
        EXPECT_EQ(match.Game.Id, "game");
        EXPECT_EQ(match.RankOld + match.RankNew, 0);
    }
    ASSERT_EQ(listed.Value->size(), 5);
    const Tovaro::RunningGame& first = listed.Value->at(0);
    EXPECT_EQ(first.Name, "first");
    // It is u1's turn because activePlayerId equals the id of the signed-in player.
    EXPECT_TRUE(first.IsMyTurn && first.IsFinished && first.IsWinner && !first.IsLooser && first.IsNudgeAllowed);
    EXPECT_EQ(first.TimestampLastChange, 100);
    EXPECT_EQ(first.TimestampActionRequired, 200);
    EXPECT_EQ(first.RatingOld, 1500);
    EXPECT_EQ(first.RatingNew, 1510);
    EXPECT_EQ(first.Opponent, (Tovaro::Player{.Id = "u2", .Name = "bob"}));

    // Here u1 has the second seat, so the opponent's id must be taken from player_id_0.
    const Tovaro::RunningGame& swapped = listed.Value->at(1);
    EXPECT_EQ(swapped.Opponent, (Tovaro::Player{.Id = "u2", .Name = "bob"}));
    EXPECT_FALSE(swapped.IsMyTurn);
    EXPECT_TRUE(swapped.IsLooser);

    // The second seat is empty, so the opponent has a name but no id. Waiting needs the
    // matchmaking flag and nobody to move: m3 has both, m4 has the flag but an active player, and
    // m5 has no flag.
    const Tovaro::RunningGame& waiting = listed.Value->at(2);
    EXPECT_EQ(waiting.Opponent, (Tovaro::Player{.Name = "bot"}));
    EXPECT_TRUE(waiting.IsWaitingMatchmakingRequest);
    EXPECT_FALSE(waiting.IsMyTurn);
    EXPECT_FALSE(listed.Value->at(3).IsWaitingMatchmakingRequest) << "someone is to move";
    EXPECT_FALSE(listed.Value->at(4).IsWaitingMatchmakingRequest);
}

TEST_F(BackendNakamaMatchesTest, AStoredMatchNamesBothSeatsAndItsTurns) {
    // The active player is spelled active_player_id here but activePlayerId in the list of
    // matches. Both states are JSON held in strings; they are unescaped once and handed on as
    // text, not parsed.
    fake.Replies["v1_get_running_game_state"] = R"({"error":"","data":{"id":"m1","opponent_name":"bob",
        "active_player_id":"u2","state":"{\"b\":1}","initial_state":"{\"b\":0}","player_id_0":"u1","player_id_1":"u2",
        "turns":[{"payload":"t1","player_id":"u1"},{"payload":"t2","player_id":"u2"},{"payload":"t3","player_id":"x"}]}})";
    const auto loaded = Settle(backend.GetRunningGameState(session, {.Id = "m1"}));
    ASSERT_TRUE(loaded.Value) << loaded.Failure;
    EXPECT_EQ(LastPayload(), R"({"running_game_id":"m1","game_id":"game"})");
    const Tovaro::GameState& state = *loaded.Value;
    EXPECT_EQ(state.Current, R"({"b":1})");
    EXPECT_EQ(state.Initial, R"({"b":0})");
    // The reply names only the opponent, so the name "ann" must come from the session. The order
    // follows the seats.
    EXPECT_THAT(state.Players,
                ElementsAre(Tovaro::Player{.Id = "u1", .Name = "ann"}, Tovaro::Player{.Id = "u2", .Name = "bob"}));
    EXPECT_EQ(state.ActivePlayer, (Tovaro::Player{.Id = "u2", .Name = "bob"}));
    ASSERT_EQ(state.History.size(), 3);
    EXPECT_EQ(state.History[0].Player, state.Players[0]);
    EXPECT_EQ(state.History[1].Payload, "t2");
    EXPECT_EQ(state.History[1].Player, state.Players[1]);
    // Player "x" has neither seat. The turn is kept, so the history stays complete, but its player
    // has no id.
    EXPECT_FALSE(state.History[2].Player.Id);

    // Absent turns and an empty array must read the same. With one seat taken there is one player
    // and no active player.
    for (const char* data : {R"({"id":"m1","player_id_0":"u1"})", R"({"id":"m1","player_id_0":"u1","turns":[]})"}) {
        fake.Replies["v1_get_running_game_state"] = std::string(R"({"data":)") + data + "}";
        const auto waiting = Settle(backend.GetRunningGameState(session, {.Id = "m1"}));
        ASSERT_TRUE(waiting.Value) << waiting.Failure;
        EXPECT_THAT(waiting.Value->History, IsEmpty());
        EXPECT_FALSE(waiting.Value->ActivePlayer);
        EXPECT_EQ(waiting.Value->Players.size(), 1);
    }
}

TEST_F(BackendNakamaMatchesTest, PayloadsCarryTheGameAndTheirOwnFields) {
    const Tovaro::RunningGame match{.Id = "m1"};
    // The request is wrapped in a function so that it runs only when its case is reached;
    // otherwise the last recorded call would belong to another case.
    struct Case {
        std::function<Engine::Promise<>()> Call;
        const char* Procedure;
        const char* Payload;
    };
    // Payloads are compared as exact text, so field order counts. Sending a turn and abandoning
    // share a procedure: when abandoning, state and turn are sent as null and not left out. Flags
    // that a case does not set are written as false.
    const std::vector<Case> cases{
        {[&] {
             return backend.SendTurnToRunningGame(session, match, {.TurnPayload = "[1]", .GameStateAfterTurn = "{}"});
         },
         "v1_send_turn", R"({"game_id":"game","running_game_id":"m1","state":"{}","turn":"[1]","abandon":false})"},
        {[&] { return backend.AbandonRunningGame(session, match); }, "v1_send_turn",
         R"({"game_id":"game","running_game_id":"m1","state":null,"turn":null,"abandon":true})"},
        {[&] { return backend.NudgeOpponent(session, match); }, "v1_nudge",
         R"({"game_id":"game","running_game_id":"m1"})"},
        {[&] { return backend.SetSubscribed(session, "dev-1", true); }, "v1_set_notifications",
         R"({"game_id":"game","token":"dev-1","enabled":true})"},
        {[&] { return backend.SetupPostTutorialState(session, {}); }, "v1_set_post_tutorial_state",
         R"({"game_id":"game","states":[]})"},
        {[&] {
             return backend.SetupPostTutorialState(session,
                                                   {{.Current = "c",
                                                     .History = {{.Payload = "p1", .IsSelf = true}, {.Payload = "p2"}},
                                                     .Initial = "i",
                                                     .OpponentName = "Ada",
                                                     .IsOpponentActivePlayer = true}});
         },
         "v1_set_post_tutorial_state",
         R"({"game_id":"game","states":[{"current":"c","history":[{"payload":"p1","is_self":true},)"
         R"({"payload":"p2","is_self":false}],"initial":"i","opponent_name":"Ada","is_opponent_active_player":true,)"
         R"("is_self_player_0":false}]})"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Settle(c.Call()).Value) << c.Procedure;
        // The spaces around the name demand the whole procedure name, not just a part of a longer
        // one.
        EXPECT_THAT(fake.Calls.back(), HasSubstr(std::string(" ") + c.Procedure + " "));
        EXPECT_EQ(LastPayload(), c.Payload);
    }
}

TEST_F(BackendNakamaMatchesTest, RequestsForAMatchGiveTheRequestAndTheMatch) {
    fake.Replies["v1_game_requests"] = R"({"error":"","data":{"id":"r1","running_game_id":"m1"}})";
    const auto random = Settle(backend.RequestGameRunFromRandom(session));
    ASSERT_TRUE(random.Value) << random.Failure;
    EXPECT_EQ(random.Value->Id, "r1");
    EXPECT_EQ(random.Value->RunningGameId, "m1");
    EXPECT_EQ(LastPayload(), R"({"name":null,"game":"game","config":null})");

    // This reply has neither an error field nor a match id: the request still succeeds, and the
    // match id is an empty string.
    fake.Replies["v1_game_requests_friend"] = R"({"data":{"id":"r2"}})";
    const auto challenge = Settle(backend.RequestGameRunFromFriend(session, {.Id = "u2", .Name = "bob"}));
    ASSERT_TRUE(challenge.Value) << challenge.Failure;
    EXPECT_EQ(challenge.Value->Id, "r2");
    EXPECT_EQ(challenge.Value->RunningGameId, "");
    // The friend is addressed by id alone, and the name bob is not sent.
    EXPECT_EQ(LastPayload(), R"({"name":null,"game":"game","config":null,"friend_id":"u2"})");
}

TEST_F(BackendNakamaMatchesTest, RatingAndStartedMatchesReadOneReply) {
    // The fields sit at the top level here, without the surrounding data object of the match
    // replies.
    fake.Replies["v1_get_rating"] = R"({"name":"bob","player_id":"u2","rating":1623,"matches_started":7})";
    EXPECT_EQ(Settle(backend.GetRating(session, {.Id = "u2"})).Value, 1623);
    // Kept before the second request, because LastPayload looks only at the latest call. Equal
    // payloads show that both numbers are asked for in the same way.
    const std::string payload = LastPayload();
    EXPECT_EQ(Settle(backend.GetMatchesStarted(session, {.Id = "u2"})).Value, 7);
    EXPECT_EQ(LastPayload(), payload);
    EXPECT_EQ(payload, R"({"player_id":"u2","game_id":"game"})");

    fake.Replies["v1_get_notifications"] = R"({"game_id":"game","token":"dev-1","enabled":true})";
    // Comparing the optional with true also fails when the promise was rejected and no value
    // exists.
    EXPECT_EQ(Settle(backend.IsSubscribed(session, "dev-1")).Value, true);
    EXPECT_EQ(LastPayload(), R"({"game_id":"game","token":"dev-1"})");
}
