/*
 * Talks to the Baasbox server over HTTP about matches, push subscriptions, ratings, free names and
 * the state after the tutorial. A supported operation puts its arguments into a request struct, a
 * path or a query string, hands that to `PromRequest`, and lets a `Then` callback turn the JSON
 * reply into the game's own types. Several operations read the member `game` while building the
 * request, so they use the game that is set at the moment of the call. Operations without support
 * here fail in one of two ways: `Refuse` throws from the call itself, while `Refused` gives back a
 * rejected promise.
 */
#include "backend/StringSerializationAPI.h"
#include "backend/baasbox/BackendBaasbox.h"
#include "engine/core/PromiseHelpers.h"

#include <boost/describe/class.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Tovaro {

// Body for both listing the running matches and asking for a random opponent; the two differ only
// in their path.
struct BackendBaasbox::JsonGameRequest {
    std::string game;
    // Boost.Describe sees only the members named in this list, so a new field has to be added here
    // as well as above.
    BOOST_DESCRIBE_CLASS(JsonGameRequest, (), (game), (), ())
};

// Serves two operations on one path: a played turn fills `state` and `turn`, while giving up
// leaves both null and sets `abandon`.
struct BackendBaasbox::JsonTurnRequest {
    std::string running_game_id;
    /// Null when the match is abandoned, like `turn`.
    std::optional<std::string> state;
    std::optional<std::string> turn;
    bool abandon = false;
    bool draw = false;
    BOOST_DESCRIBE_CLASS(JsonTurnRequest, (), (running_game_id, state, turn, abandon, draw), (), ())
};

// Written by `SetSubscribed`; `IsSubscribed` sends the same game and token as query values
// instead.
struct BackendBaasbox::JsonSubscribeRequest {
    std::string game;
    std::string token;
    bool subscribed = false;
    BOOST_DESCRIBE_CLASS(JsonSubscribeRequest, (), (game, token, subscribed), (), ())
};

struct BackendBaasbox::JsonSetupPostTutorialStateRequest_Turn {
    std::string Payload;
    bool IsSelf = false;
    BOOST_DESCRIBE_CLASS(JsonSetupPostTutorialStateRequest_Turn, (), (Payload, IsSelf), (), ())
};

// `SetupPostTutorialState` fills this with designated initializers, which C++ accepts only in the
// order of declaration, so moving a member here can break that code.
struct BackendBaasbox::JsonSetupPostTutorialStateRequest_GameState {
    std::string Current;
    std::vector<JsonSetupPostTutorialStateRequest_Turn> History;
    std::string Initial;
    std::string OpponentName;
    bool IsOpponentActivePlayer = false;
    bool IsSelfPlayer0 = false;
    BOOST_DESCRIBE_CLASS(JsonSetupPostTutorialStateRequest_GameState, (),
                         (Current, History, Initial, OpponentName, IsOpponentActivePlayer, IsSelfPlayer0), (), ())
};

struct BackendBaasbox::JsonSetupPostTutorialStateRequest {
    std::string game;
    std::vector<JsonSetupPostTutorialStateRequest_GameState> postTutorialGameStates;
    BOOST_DESCRIBE_CLASS(JsonSetupPostTutorialStateRequest, (), (game, postTutorialGameStates), (), ())
};

struct BackendBaasbox::JsonListGamesResponse_data {
    std::string game;
    std::string id;
    BOOST_DESCRIBE_CLASS(JsonListGamesResponse_data, (), (game, id), (), ())
};

// The other replies repeat this envelope around a `data` of their own, which is a list for the two
// listings and a single object elsewhere.
struct BackendBaasbox::JsonListGamesResponse {
    std::string result;
    int http_code = 0;
    std::vector<JsonListGamesResponse_data> data;
    BOOST_DESCRIBE_CLASS(JsonListGamesResponse, (), (result, http_code, data), (), ())
};

struct BackendBaasbox::JsonListRunningGamesResponse_data {
    std::string id;
    std::string name;
    std::string opponent_name;
    std::vector<std::string> playerIds;
    // Empty while nobody is to move; `ListRunningGames` relies on that to tell a match still
    // waiting for an opponent from one in play.
    std::string activePlayerId;
    std::string creatorPlayerId;
    std::vector<std::string> turns;
    std::string state;
    std::string config;
    int last_change = 0;
    int action_required = 0;
    bool finished = false;
    bool winner = false;
    // The spelling is part of the described name, so correcting it would change the key that is
    // looked for.
    bool looser = false;
    int rating_old = 0;
    int rating_new = 0;
    bool matchmaking = false;
    BOOST_DESCRIBE_CLASS(JsonListRunningGamesResponse_data, (),
                         (id, name, opponent_name, playerIds, activePlayerId, creatorPlayerId, turns, state, config,
                          last_change, action_required, finished, winner, looser, rating_old, rating_new, matchmaking),
                         (), ())
};

struct BackendBaasbox::JsonListRunningGamesResponse {
    std::string result;
    int http_code = 0;
    std::vector<JsonListRunningGamesResponse_data> data;
    BOOST_DESCRIBE_CLASS(JsonListRunningGamesResponse, (), (result, http_code, data), (), ())
};

struct BackendBaasbox::JsonRequestGameRunFromRandomResponse_data {
    std::string id;
    std::string running_game_id;
    BOOST_DESCRIBE_CLASS(JsonRequestGameRunFromRandomResponse_data, (), (id, running_game_id), (), ())
};

struct BackendBaasbox::JsonRequestGameRunFromRandomResponse {
    std::string result;
    int http_code = 0;
    JsonRequestGameRunFromRandomResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonRequestGameRunFromRandomResponse, (), (result, http_code, data), (), ())
};

struct BackendBaasbox::JsonGetRunningGameStateResponse_data {
    std::string id;
    std::vector<std::string> playerIds;
    std::string creatorPlayerId;
    std::string activePlayerId;
    std::string state;
    std::vector<std::string> turns;
    // Runs parallel to `turns`: entry i is the index into `playerIds` of whoever played turn i.
    // With players [a, b] and indices [0, 1, 0], a played the first and third turns.
    std::vector<int> turns_player_idx;
    std::string initialState;
    int rating0_old = 0;
    int rating1_old = 0;
    int rating0_new = 0;
    int rating1_new = 0;
    BOOST_DESCRIBE_CLASS(JsonGetRunningGameStateResponse_data, (),
                         (id, playerIds, creatorPlayerId, activePlayerId, state, turns, turns_player_idx, initialState,
                          rating0_old, rating1_old, rating0_new, rating1_new),
                         (), ())
};

struct BackendBaasbox::JsonGetRunningGameStateResponse {
    std::string result;
    int http_code = 0;
    JsonGetRunningGameStateResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonGetRunningGameStateResponse, (), (result, http_code, data), (), ())
};

struct BackendBaasbox::JsonRequestIsSubscribedResponse_data {
    bool subscribed = false;
    BOOST_DESCRIBE_CLASS(JsonRequestIsSubscribedResponse_data, (), (subscribed), (), ())
};

struct BackendBaasbox::JsonRequestIsSubscribedResponse {
    std::string result;
    int http_code = 0;
    JsonRequestIsSubscribedResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonRequestIsSubscribedResponse, (), (result, http_code, data), (), ())
};

struct BackendBaasbox::JsonRequestGetRatingResponse_data {
    std::string name;
    std::string playerId;
    int rating = 0;
    BOOST_DESCRIBE_CLASS(JsonRequestGetRatingResponse_data, (), (name, playerId, rating), (), ())
};

struct BackendBaasbox::JsonRequestGetRatingResponse {
    std::string result;
    int http_code = 0;
    JsonRequestGetRatingResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonRequestGetRatingResponse, (), (result, http_code, data), (), ())
};

// Answers both the user name and the mail query.
struct BackendBaasbox::JsonRequestIsAvailableResponse_data {
    bool isFree = false;
    BOOST_DESCRIBE_CLASS(JsonRequestIsAvailableResponse_data, (), (isFree), (), ())
};

struct BackendBaasbox::JsonRequestIsAvailableResponse {
    std::string result;
    int http_code = 0;
    JsonRequestIsAvailableResponse_data data;
    BOOST_DESCRIBE_CLASS(JsonRequestIsAvailableResponse, (), (result, http_code, data), (), ())
};

namespace {

using Engine::PromiseHelpers::Named;

/// The reply's body read as a `Reply`.
template <class Reply>
Reply Read(const Engine::WebResponse& response) {
    // The target type cannot be deduced from the response, so callers name it, as in
    // `Read<JsonListGamesResponse>(response)`.
    return StringSerializationAPI::Deserialize<Reply>(response.Body);
}

/// Named after the operation, and rejected already.
template <class T = void>
Engine::Promise<T> Refused(const char* operation) {
    const Engine::Promise<T> refused(operation);
    // The rejection happens before the caller gets the promise, so no request is sent and the
    // failure arrives through the promise's own error path.
    refused.Reject(NotImplementedError(operation));
    return refused;
}

// Being `[[noreturn]]`, it lets a method that must return a promise consist of this call alone.
// The exception leaves the method directly, so a rejection handler chained to the result is never
// attached.
[[noreturn]] void Refuse(const char* operation) {
    throw NotImplementedError(operation);
}

// Gives an empty id without a session, so whoever compares against it has to keep an empty id in
// the data from counting as a match.
std::string MyPlayerId(SessionArg session) {
    return session ? session->Me.PlayerId() : "";
}

} // namespace

// Reads a document collection with a plain GET and sends no game id, so the list is not narrowed
// to `game`.
Engine::Promise<std::vector<Game>> BackendBaasbox::ListGames(SessionArg) {
    return PromRequest("/document/games", Method::Get).Then([](const Engine::WebResponse& response) {
        std::vector<Game> games;
        // The loop binds to a member of the temporary reply, which keeps the whole reply alive
        // until the loop ends. Fetching the list through a function that returns a reference would
        // not extend its life before C++23.
        for (const JsonListGamesResponse_data& entry : Read<JsonListGamesResponse>(response).data) {
            games.push_back({.Id = entry.id, .Name = entry.id});
        }
        return games;
    });
}

Engine::Promise<std::vector<RunningGame>> BackendBaasbox::ListRunningGames(SessionArg session) {
    const std::string payload = StringSerializationAPI::Serialize(JsonGameRequest{.game = game.Id});
    // The callback runs after this method has returned, so it owns copies of the player id and the
    // game rather than reaching back to the session or to `this`.
    return PromRequest("/plugin/v1.running_games", Method::Post, payload)
        .Then([me = MyPlayerId(session), game = game](const Engine::WebResponse& response) {
            std::vector<RunningGame> runningGames;
            for (const JsonListRunningGamesResponse_data& entry : Read<JsonListRunningGamesResponse>(response).data) {
                // Takes the first id that is not the player's own: for [a, b] seen by b that is a.
                // Further ids are not looked at, and without a session the first non-empty id is
                // taken.
                const auto opponent = std::ranges::find_if(entry.playerIds, [&](const auto& id) { return id != me; });
                // Reached when the list is empty or holds only the player's own id. The exception
                // ends the whole conversion, so one such match costs the caller the complete list.
                if (opponent == entry.playerIds.end()) {
                    throw std::runtime_error("the match " + entry.id + " has no opponent");
                }
                // An empty active player must not count as the player's turn, even when `me` is
                // empty too, hence the extra test for `IsMyTurn`. With `matchmaking` set and no
                // active player, the match is marked as waiting and not as the player's turn; once
                // somebody is active, the waiting mark goes away.
                runningGames.push_back({
                    .Id = entry.id,
                    .Game = game,
                    .Name = entry.name,
                    .Opponent = Player{.Id = *opponent, .Name = entry.opponent_name},
                    .IsMyTurn = !entry.activePlayerId.empty() && entry.activePlayerId == me,
                    .TimestampLastChange = entry.last_change,
                    .TimestampActionRequired = entry.action_required,
                    .IsFinished = entry.finished,
                    .IsWinner = entry.winner,
                    .IsLooser = entry.looser,
                    .RatingOld = entry.rating_old,
                    .RatingNew = entry.rating_new,
                    .IsWaitingMatchmakingRequest = entry.matchmaking && entry.activePlayerId.empty(),
                });
            }
            return runningGames;
        });
}

// The answer carries two separate ids, one for the request and one for the match, and both are
// handed on so that the caller can follow either.
Engine::Promise<RunningGameRequest> BackendBaasbox::RequestGameRunFromRandom(SessionArg) {
    const std::string payload = StringSerializationAPI::Serialize(JsonGameRequest{.game = game.Id});
    return Named("RequestGameRunFromRandom",
                 PromRequest("/plugin/v2.game_requests", Method::Post, payload).Then([](const auto& response) {
                     const auto reply = Read<JsonRequestGameRunFromRandomResponse>(response);
                     return RunningGameRequest{.Id = reply.data.id, .RunningGameId = reply.data.running_game_id};
                 }));
}

Engine::Promise<GameState> BackendBaasbox::GetRunningGameState(SessionArg, const RunningGame& runningGame) {
    // The id becomes a segment of the path, so it is escaped for that place; the query strings
    // further down use `EscapeQueryValue` instead.
    return PromRequest("/document/running_games/" + Engine::Web::Escape(runningGame.Id), Method::Get)
        .Then([](const Engine::WebResponse& response) {
            // Copies `data` out, since the reply it belongs to is gone at the end of this
            // statement.
            const JsonGetRunningGameStateResponse_data data = Read<JsonGetRunningGameStateResponse>(response).data;
            GameState state{.Id = data.id, .Current = data.state, .Initial = data.initialState};
            // Keeps the order of `playerIds`, because the turns below refer to players by their
            // position in it. This reply has no display names, so the id stands in for the name.
            for (const std::string& id : data.playerIds) {
                state.Players.push_back({.Id = id, .Name = id});
                // Only the first matching id sets the active player; when none matches, it stays
                // unset.
                if (!state.ActivePlayer && id == data.activePlayerId) {
                    state.ActivePlayer = state.Players.back();
                }
            }
            // Guards the indexing below. Three turns with two indices are refused, while two turns
            // with three indices pass and the last index is ignored.
            if (data.turns_player_idx.size() < data.turns.size()) {
                throw std::runtime_error("the match " + data.id + " does not say who played each turn");
            }
            for (std::size_t i = 0; i < data.turns.size(); ++i) {
                const int seat = data.turns_player_idx[i];
                // `std::ssize` is signed, so the comparison with an `int` stays correct. With two
                // players only 0 and 1 pass; -1 and 2 raise instead of reading outside `Players`.
                if (seat < 0 || seat >= std::ssize(state.Players)) {
                    throw std::runtime_error("the match " + data.id + " has a turn of no player");
                }
                // Stores the turns in the order of the reply, each joined with the player found at
                // its seat.
                state.History.push_back({.Payload = data.turns[i], .Player = state.Players[seat]});
            }
            return state;
        });
}

Engine::Promise<> BackendBaasbox::SendTurnToRunningGame(SessionArg, const RunningGame& runningGame,
                                                        const NewTurn& turn) {
    // Sends the state after the turn together with the turn itself. The members not named here
    // keep their defaults, so `abandon` stays false.
    const JsonTurnRequest request{
        .running_game_id = runningGame.Id, .state = turn.GameStateAfterTurn, .turn = turn.TurnPayload};
    // The empty callback drops the response and so turns the promise of a reply into one without a
    // value; its body is never read.
    return Named(
        "SendTurnToRunningGame",
        PromRequest("/plugin/v1.send_turn", Method::Post, StringSerializationAPI::Serialize(request)).Then([] {}));
}

Engine::Promise<> BackendBaasbox::AbandonRunningGame(SessionArg, const RunningGame& runningGame) {
    // `state` and `turn` are left out on purpose: null in both, along with `abandon`, is what sets
    // this apart from a played turn on the same path.
    const JsonTurnRequest request{.running_game_id = runningGame.Id, .abandon = true};
    return Named(
        "AbandonRunningGame",
        PromRequest("/plugin/v1.send_turn", Method::Post, StringSerializationAPI::Serialize(request)).Then([] {}));
}

Engine::Promise<bool> BackendBaasbox::IsSubscribed(SessionArg, const std::string& token) {
    // Both values are escaped, because a token containing `&` or `=` would otherwise be split into
    // further parameters.
    const std::string path = "/plugin/v1.notification?game=" + Engine::Web::EscapeQueryValue(game.Id) +
                             "&token=" + Engine::Web::EscapeQueryValue(token);
    return Named("IsSubscribed", PromRequest(path, Method::Get).Then([](const auto& response) {
        return Read<JsonRequestIsSubscribedResponse>(response).data.subscribed;
    }));
}

Engine::Promise<> BackendBaasbox::SetSubscribed(SessionArg, const std::string& token, bool subscribed) {
    // Covers subscribing and unsubscribing alike; the flag decides, and the path is the one
    // `IsSubscribed` reads from.
    const JsonSubscribeRequest request{.game = game.Id, .token = token, .subscribed = subscribed};
    return Named(
        "SetSubscribed",
        PromRequest("/plugin/v1.notification", Method::Post, StringSerializationAPI::Serialize(request)).Then([] {}));
}

Engine::Promise<int> BackendBaasbox::GetRating(SessionArg, const Player& player) {
    // A player without an id is still asked about, with an empty `playerId`, so the outcome is
    // then up to the server.
    const std::string path = "/plugin/v1.rating?playerId=" + Engine::Web::EscapeQueryValue(player.Id.value_or("")) +
                             "&game=" + Engine::Web::EscapeQueryValue(game.Id);
    return Named("GetRating", PromRequest(path, Method::Get).Then([](const auto& response) {
        return Read<JsonRequestGetRatingResponse>(response).data.rating;
    }));
}

Engine::Promise<bool> BackendBaasbox::IsUsernameAvailable(SessionArg, const std::string& username) {
    const std::string path = "/plugin/v1.isUsernameAvailable?username=" + Engine::Web::EscapeQueryValue(username);
    return Named("IsUsernameAvailable", PromRequest(path, Method::Get).Then([](const auto& response) {
        // True means that the name can still be taken, so the flag needs no inversion.
        return Read<JsonRequestIsAvailableResponse>(response).data.isFree;
    }));
}

Engine::Promise<bool> BackendBaasbox::IsMailAvailable(SessionArg, const std::string& mail) {
    // Mail addresses often hold characters such as `+`, which a query may read as a space, so the
    // address has to be escaped.
    const std::string path = "/plugin/v1.isMailAvailable?mail=" + Engine::Web::EscapeQueryValue(mail);
    return Named("isMailAvailable", PromRequest(path, Method::Get).Then([](const auto& response) {
        return Read<JsonRequestIsAvailableResponse>(response).data.isFree;
    }));
}

Engine::Promise<> BackendBaasbox::SetupPostTutorialState(SessionArg, const std::vector<PostTutorialGameState>& states) {
    JsonSetupPostTutorialStateRequest request{.game = game.Id};
    for (const PostTutorialGameState& state : states) {
        // The reference stays valid while this state is filled, since the outer vector grows again
        // only in the next round.
        JsonSetupPostTutorialStateRequest_GameState& copy = request.postTutorialGameStates.emplace_back();
        // Assigns the whole struct and so leaves `History` empty; it has to come before the loop
        // below, which would otherwise lose its turns.
        copy = {.Current = state.Current,
                .Initial = state.Initial,
                .OpponentName = state.OpponentName,
                .IsOpponentActivePlayer = state.IsOpponentActivePlayer,
                .IsSelfPlayer0 = state.IsSelfPlayer0};
        // Appends the turns in their given order, which is the only record of who moved when.
        for (const PostTutorialTurn& turn : state.History) {
            copy.History.push_back({.Payload = turn.Payload, .IsSelf = turn.IsSelf});
        }
    }
    return Named("setupPostTutorialState", PromRequest("/plugin/v1.setupPostTutorialState", Method::Post,
                                                       StringSerializationAPI::Serialize(request))
                                               .Then([] {}));
}

// This and the next seven methods throw during the call, so callers need a `try` around the call
// and not just a rejection handler.
Engine::Promise<RunningGameRequest> BackendBaasbox::RequestGameRunFromFriend(SessionArg, const Friend&) {
    Refuse("RequestGameRunFromFriend");
}

Engine::Promise<> BackendBaasbox::AcceptGameRunRequest(SessionArg, const RunningGame&) {
    Refuse("AcceptGameRunRequest");
}

Engine::Promise<> BackendBaasbox::DenyGameRunRequest(SessionArg, const RunningGame&) {
    Refuse("DenyGameRunRequest");
}

Engine::Promise<> BackendBaasbox::ReportCheating(SessionArg, const RunningGame&, const GameState&) {
    Refuse("ReportCheating");
}

Engine::Promise<> BackendBaasbox::AddFriend(SessionArg, const std::string&) {
    Refuse("AddFriend");
}

Engine::Promise<> BackendBaasbox::RemoveFriend(SessionArg, const std::string&) {
    Refuse("RemoveFriend");
}

Engine::Promise<> BackendBaasbox::BlockFriend(SessionArg, const std::string&) {
    Refuse("BlockFriend");
}

Engine::Promise<std::vector<Friend>> BackendBaasbox::ListFriends(SessionArg) {
    Refuse("ListFriends");
}

// From here on the methods return a rejected promise instead of throwing, so a caller that chains
// handlers learns of the failure there.
Engine::Promise<> BackendBaasbox::NudgeOpponent(SessionArg, const RunningGame&) {
    return Refused("NudgeOpponent");
}

Engine::Promise<> BackendBaasbox::SendChatMessage(SessionArg, const Player&, const std::string&, const std::string&) {
    return Refused("SendChatMessage");
}

Engine::Promise<ChatSession> BackendBaasbox::GetChatMessages(SessionArg, const Player&) {
    // The result type has to be spelled out, since `Refused` falls back to a promise without a
    // value.
    return Refused<ChatSession>("GetChatMessages");
}

Engine::Promise<> BackendBaasbox::MarkChatRead(SessionArg, const Player&) {
    return Refused("MarkChatRead");
}

Engine::Promise<int> BackendBaasbox::GetMatchesStarted(SessionArg, const Player&) {
    return Refused<int>("GetMatchesStarted");
}

} // namespace Tovaro
