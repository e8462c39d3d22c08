/*
 * Translates between the game's match types and the JSON records of the server's RPCs. Most
 * methods follow one path: fill a request record with the game id, send it through CallRpc, pass
 * the reply through CheckSession, then parse it or, where no data is expected, check it for an
 * error. Many end by storing a failure with SaveError. ListRunningGames also feeds its result to
 * PartnerStep, which links the match list to chat and notifications.
 */
#include "backend/nakama/BackendNakama.h"
#include "backend/nakama/BackendNakamaRecords.h"

#include <algorithm>
#include <utility>

namespace Tovaro {
namespace {

// An empty id marks a free seat and is left out, so the result holds zero to two ids with seat 0
// first. For "" and "b" it is just "b", which means that an index in the result is not a seat
// number.
std::vector<std::string> TakenSeats(const std::string& first, const std::string& second) {
    std::vector<std::string> ids;
    for (const std::string* id : {&first, &second}) {
        if (!id->empty()) {
            ids.push_back(*id);
        }
    }
    return ids;
}

// Gives an empty string without a session, so callers can compare ids without a separate check.
std::string MyPlayerId(SessionArg session) {
    return session ? session->Me.PlayerId() : "";
}

// Reports the refusal through a promise instead of throwing, so the caller's failure handlers
// receive it. The promise carries the operation's name.
template <class T = void>
Engine::Promise<T> Refused(const char* operation) {
    const Engine::Promise<T> refused(operation);
    refused.Reject(NotImplementedError(operation));
    return refused;
}

} // namespace

std::vector<std::string> BackendNakama::JsonListRunningGame::EnumPlayerIds() const {
    return TakenSeats(player_id_0, player_id_1);
}

std::vector<std::string> BackendNakama::JsonRunningGame::EnumPlayerIds() const {
    return TakenSeats(player_id_0, player_id_1);
}

// Fetches the player's games and converts each row to a RunningGame. The payload is the bare game
// id, not a serialized record as in the other calls here.
Engine::Promise<std::vector<RunningGame>> BackendNakama::ListRunningGames(SessionArg session) {
    // CheckSession sees the reply before it is parsed, because a reply about a bad session need
    // not have the shape of a game list.
    return CallRpc(session, "v1_list_running_games", game.Id, "ListRunningGames")
        .Then([this](const std::string& reply) { return Parse<JsonResultListRunningGames>(CheckSession(reply)); })
        .Then([this, session](const JsonResultListRunningGames& reply) {
            const std::string me = MyPlayerId(session);
            std::vector<RunningGame> runningGames;
            for (const JsonListRunningGame& row : reply.running_games) {
                const std::vector<std::string> ids = row.EnumPlayerIds();
                // The opponent is the first seated id that is not one's own: with seats "a" and
                // "b" and me "b", it is "a". When only one's own seat is taken, nothing is found
                // and the opponent keeps a name but no Id. PartnerStep relies on that and skips
                // such games.
                const auto other = std::ranges::find_if(ids, [&](const std::string& id) { return id != me; });
                Player opponent{.Name = row.opponent_name};
                if (other != ids.end()) {
                    opponent.Id = *other;
                }
                // A game waits for matchmaking only if it came from there and no player is active
                // yet. Once activePlayerId is set, the flag drops even though matchmaking stays
                // true. As long as it is empty, IsMyTurn is false for a player with an id.
                runningGames.push_back({
                    .Id = row.id,
                    .Game = game,
                    .Name = row.name,
                    .Opponent = std::move(opponent),
                    .IsMyTurn = row.activePlayerId == me,
                    .TimestampLastChange = row.last_change,
                    .TimestampActionRequired = row.action_required,
                    .IsFinished = row.finished,
                    .IsWinner = row.winner,
                    .IsLooser = row.looser,
                    .IsNudgeAllowed = row.is_nudge_allowed,
                    .RatingOld = row.rating_old,
                    .RatingNew = row.rating_new,
                    .IsWaitingMatchmakingRequest = row.matchmaking && row.activePlayerId.empty(),
                });
            }
            // The list passes through unchanged, but this step registers the opponents for chat,
            // so fetching games has effects beyond the returned value.
            return PartnerStep(session, std::move(runningGames));
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Loads one game with its current and initial state, its players and its turns. Players are filled
// in first, since the active player and the history are both looked up among them.
Engine::Promise<GameState> BackendNakama::GetRunningGameState(SessionArg session, const RunningGame& runningGame) {
    const JsonRequestRunningGameState request{.running_game_id = runningGame.Id, .game_id = game.Id};
    return CallRpc(session, "v1_get_running_game_state", StringSerializationAPI::Serialize(request),
                   "GetRunningGameState")
        .Then([this](const std::string& reply) { return Parse<JsonRunningGame>(CheckSession(reply)); })
        .Then([session](const JsonRunningGame& reply) {
            const std::string me = MyPlayerId(session);
            GameState state{.Id = reply.id, .Current = reply.state, .Initial = reply.initial_state};
            // The reply carries only the opponent's name, so one's own is taken from the session.
            // Free seats add no player, and a game still waiting for an opponent yields a single
            // entry.
            for (const std::string& id : reply.EnumPlayerIds()) {
                state.Players.push_back(
                    {.Id = id, .Name = id == me && session ? session->Me.Name : reply.opponent_name});
            }
            // Finds a player by id among those already in state.Players. An id that is not seated
            // gives nothing, for example an empty active_player_id. The id is wrapped in an
            // optional because Player::Id is one.
            const auto seated = [&](const std::string& id) -> std::optional<Player> {
                const auto found = std::ranges::find(state.Players, std::optional(id), &Player::Id);
                return found == state.Players.end() ? std::nullopt : std::optional(*found);
            };
            state.ActivePlayer = seated(reply.active_player_id);
            for (const JsonRunningGameTurn& turn : reply.turns) {
                // A turn by an unknown player is kept with an empty Player, so the history retains
                // its length and order for replaying.
                state.History.push_back({.Payload = turn.payload, .Player = seated(turn.player_id).value_or(Player{})});
            }
            return state;
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Sends both the move and the state that results from it, so the caller must have applied the turn
// already. The reply is only checked for an error; no new state comes back.
Engine::Promise<> BackendNakama::SendTurnToRunningGame(SessionArg session, const RunningGame& runningGame,
                                                       const NewTurn& turn) {
    const JsonRequestSendTurnToRunningGame request{.game_id = game.Id,
                                                   .running_game_id = runningGame.Id,
                                                   .state = turn.GameStateAfterTurn,
                                                   .turn = turn.TurnPayload,
                                                   .abandon = false};
    return CallRpc(session, "v1_send_turn", StringSerializationAPI::Serialize(request), "SendTurnToRunningGame")
        .Then([this](const std::string& reply) { CheckNoError(CheckSession(reply)); })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

Engine::Promise<> BackendNakama::AbandonRunningGame(SessionArg session, const RunningGame& runningGame) {
    // Giving up uses the same RPC as a turn, told apart by the abandon flag. state and turn are
    // not set and keep the defaults of the record.
    const JsonRequestSendTurnToRunningGame request{
        .game_id = game.Id, .running_game_id = runningGame.Id, .abandon = true};
    return CallRpc(session, "v1_send_turn", StringSerializationAPI::Serialize(request), "AbandonRunningGame")
        .Then([this](const std::string& reply) { CheckNoError(CheckSession(reply)); })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

Engine::Promise<> BackendNakama::NudgeOpponent(SessionArg session, const RunningGame& runningGame) {
    const JsonRequestNudge request{.game_id = game.Id, .running_game_id = runningGame.Id};
    return CallRpc(session, "v1_nudge", StringSerializationAPI::Serialize(request), "NudgeOpponent")
        .Then([this](const std::string& reply) { CheckNoError(CheckSession(reply)); })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Asks for a game against a random opponent. The result holds two different ids, one for the
// request and one for the running game.
Engine::Promise<RunningGameRequest> BackendNakama::RequestGameRunFromRandom(SessionArg session) {
    const JsonRequestGameRunFromRandomRequest request{.game = game.Id};
    return CallRpc(session, "v1_game_requests", StringSerializationAPI::Serialize(request), "RequestGameRunFromRandom")
        .Then([this](const std::string& reply) {
            const auto response = Parse<JsonRequestGameRunResponse>(CheckSession(reply));
            return RunningGameRequest{.Id = response.id, .RunningGameId = response.running_game_id};
        });
}

// Works like RequestGameRunFromRandom but names the friend to challenge and uses an RPC of its
// own; both replies have the same shape.
Engine::Promise<RunningGameRequest> BackendNakama::RequestGameRunFromFriend(SessionArg session,
                                                                            const Friend& challenged) {
    const JsonRequestGameRunFromFriendRequest request{.game = game.Id, .friend_id = challenged.Id};
    return CallRpc(session, "v1_game_requests_friend", StringSerializationAPI::Serialize(request),
                   "RequestGameRunFromFriend")
        .Then([this](const std::string& reply) {
            const auto response = Parse<JsonRequestGameRunResponse>(CheckSession(reply));
            return RunningGameRequest{.Id = response.id, .RunningGameId = response.running_game_id};
        });
}

Engine::Promise<> BackendNakama::AcceptGameRunRequest(SessionArg, const RunningGame&) {
    throw NotImplementedError("AcceptGameRunRequest");
}

Engine::Promise<> BackendNakama::DenyGameRunRequest(SessionArg, const RunningGame&) {
    throw NotImplementedError("DenyGameRunRequest");
}

Engine::Promise<> BackendNakama::ReportCheating(SessionArg, const RunningGame&, const GameState&) {
    return Refused("ReportCheating");
}

Engine::Promise<int> BackendNakama::GetRating(SessionArg session, const Player& player) {
    const JsonRequestGetRating request{.player_id = player.Id.value_or(""), .game_id = game.Id};
    return CallRpc(session, "v1_get_rating", StringSerializationAPI::Serialize(request), "GetRating")
        .Then([](const std::string& reply) {
            return StringSerializationAPI::Deserialize<JsonResultGetRating>(reply).rating;
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Uses the same RPC and request as GetRating and picks another field of the reply. A caller who
// needs both values makes two requests.
Engine::Promise<int> BackendNakama::GetMatchesStarted(SessionArg session, const Player& player) {
    const JsonRequestGetRating request{.player_id = player.Id.value_or(""), .game_id = game.Id};
    return CallRpc(session, "v1_get_rating", StringSerializationAPI::Serialize(request), "GetRating")
        .Then([this](const std::string& reply) {
            return StringSerializationAPI::Deserialize<JsonResultGetRating>(CheckSession(reply)).matches_started;
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

Engine::Promise<bool> BackendNakama::IsSubscribed(SessionArg session, const std::string& token) {
    const JsonRequestGetNotifications request{.game_id = game.Id, .token = token};
    return CallRpc(session, "v1_get_notifications", StringSerializationAPI::Serialize(request), "IsSubscribed")
        .Then([this](const std::string& reply) {
            // The reply is read with the record that SetSubscribed sends, since that one has the
            // enabled flag. A change to the record therefore affects both directions.
            return StringSerializationAPI::Deserialize<JsonRequestSetNotifications>(CheckSession(reply)).enabled;
        })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Switches notifications on or off with one call. The setting is sent for this game and this token
// together, matching what IsSubscribed asks for.
Engine::Promise<> BackendNakama::SetSubscribed(SessionArg session, const std::string& token, bool subscribed) {
    const JsonRequestSetNotifications request{.game_id = game.Id, .token = token, .enabled = subscribed};
    return CallRpc(session, "v1_set_notifications", StringSerializationAPI::Serialize(request), "SetSubscribed")
        .Then([this](const std::string& reply) { CheckNoError(CheckSession(reply)); })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

// Sends the games prepared by the tutorial in one request, so one reply answers for all of them.
// An empty list is still sent.
Engine::Promise<> BackendNakama::SetupPostTutorialState(SessionArg session,
                                                        const std::vector<PostTutorialGameState>& states) {
    JsonRequestSendPostTutorialStates request{.game_id = game.Id};
    for (const PostTutorialGameState& state : states) {
        // The reference stays valid for this round only: the next emplace_back may move the
        // elements. Filling copy.history is fine, as it grows a vector inside the element.
        JsonRequestSendPostTutorialState& copy = request.states.emplace_back();
        copy = {.current = state.Current,
                .initial = state.Initial,
                .opponent_name = state.OpponentName,
                .is_opponent_active_player = state.IsOpponentActivePlayer,
                .is_self_player_0 = state.IsSelfPlayer0};
        for (const PostTutorialTurn& turn : state.History) {
            // Turns say whether the player made them instead of giving an id, as do the flags for
            // the active player and for seat 0.
            copy.history.push_back({.payload = turn.Payload, .is_self = turn.IsSelf});
        }
    }
    return CallRpc(session, "v1_set_post_tutorial_state", StringSerializationAPI::Serialize(request),
                   "SetupPostTutorialState")
        .Then([this](const std::string& reply) { CheckNoError(CheckSession(reply)); })
        .Catch([this](const Engine::Failure& failure) { SaveError(failure); });
}

} // namespace Tovaro
