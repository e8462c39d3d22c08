/*
 * Describes the JSON bodies as plain structs and turns a reply into one of them. The serializer
 * finds members through Boost.Describe, so a new member must also be named in its struct's
 * BOOST_DESCRIBE_CLASS line, and renaming a member changes the name that reflection reports.
 * Replies go through `BackendNakama::Parse`, which reads a `JsonRequestResult` around the wanted
 * type, then either returns its `data` or notes the failure in `lastError` and throws. The parse
 * also uses `lastJsonParseError`, state of the backend that is reset for each reply.
 */
#pragma once

// The texts that the game server's procedures take and give, for the backend's own files. A text that is never set
// is null in a request, which the procedures read as empty.

#include "backend/StringSerializationAPI.h"
#include "backend/nakama/BackendNakama.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Tovaro {

struct BackendNakama::JsonResultError {
    std::string error;
    BOOST_DESCRIBE_CLASS(JsonResultError, (), (error), (), ())
};

// The envelope that `Parse` reads: a non-empty `error` makes the whole reply a failure, whatever
// `data` holds. `data{}` is value-initialised, so a number or flag is zero or false, not garbage,
// when the reply brings only an error. `T` must be default constructible for this.
template <class T>
struct BackendNakama::JsonRequestResult {
    std::string error;
    T data{};
    BOOST_DESCRIBE_CLASS(JsonRequestResult, (), (error, data), (), ())
};

struct BackendNakama::JsonRequestCheckUser {
    std::optional<std::string> name;
    std::optional<std::string> mail;
    BOOST_DESCRIBE_CLASS(JsonRequestCheckUser, (), (name, mail), (), ())
};

// Answers `JsonRequestCheckUser` under the same two names, with a flag where the request has a
// text.
struct BackendNakama::JsonResponseCheckUser {
    /// Taken by an account.
    bool name = false;
    bool mail = false;
    BOOST_DESCRIBE_CLASS(JsonResponseCheckUser, (), (name, mail), (), ())
};

// `running_game_id` comes first here, but `game_id` does in `JsonRequestNudge` and
// `JsonRequestSendTurnToRunningGame`. Both are strings, so a positional initialiser with the two
// swapped would still compile; name the fields when filling them.
struct BackendNakama::JsonRequestRunningGameState {
    std::string running_game_id;
    std::string game_id;
    BOOST_DESCRIBE_CLASS(JsonRequestRunningGameState, (), (running_game_id, game_id), (), ())
};

struct BackendNakama::JsonRequestSendTurnToRunningGame {
    std::string game_id;
    std::string running_game_id;
    /// Unset when the match is abandoned, like `turn`.
    std::optional<std::string> state;
    std::optional<std::string> turn;
    // True goes with an unset `state` and `turn`; the default suits a turn that carries both.
    bool abandon = false;
    BOOST_DESCRIBE_CLASS(JsonRequestSendTurnToRunningGame, (), (game_id, running_game_id, state, turn, abandon), (), ())
};

struct BackendNakama::JsonRequestNudge {
    std::string game_id;
    std::string running_game_id;
    BOOST_DESCRIBE_CLASS(JsonRequestNudge, (), (game_id, running_game_id), (), ())
};

struct BackendNakama::JsonRequestGameRunFromRandomRequest {
    std::optional<std::string> name;
    std::string game;
    std::optional<std::string> config;
    BOOST_DESCRIBE_CLASS(JsonRequestGameRunFromRandomRequest, (), (name, game, config), (), ())
};

// The fields of `JsonRequestGameRunFromRandomRequest` plus `friend_id`, which is a plain string
// and so cannot be left null like `name` and `config`.
struct BackendNakama::JsonRequestGameRunFromFriendRequest {
    std::optional<std::string> name;
    std::string game;
    std::optional<std::string> config;
    std::string friend_id;
    BOOST_DESCRIBE_CLASS(JsonRequestGameRunFromFriendRequest, (), (name, game, config, friend_id), (), ())
};

struct BackendNakama::JsonRequestGetRating {
    std::string player_id;
    std::string game_id;
    BOOST_DESCRIBE_CLASS(JsonRequestGetRating, (), (player_id, game_id), (), ())
};

struct BackendNakama::JsonRequestGetNotifications {
    std::string game_id;
    /// The device's token for remote notifications.
    std::string token;
    BOOST_DESCRIBE_CLASS(JsonRequestGetNotifications, (), (game_id, token), (), ())
};

/// Also the reply to "v1_get_notifications".
struct BackendNakama::JsonRequestSetNotifications {
    std::string game_id;
    std::string token;
    bool enabled = false;
    BOOST_DESCRIBE_CLASS(JsonRequestSetNotifications, (), (game_id, token, enabled), (), ())
};

// Tells the sides apart by a flag, where `JsonListRunningGameTurn` and `JsonRunningGameTurn` carry
// a player id.
struct BackendNakama::JsonRequestSendPostTutorialStatesTurn {
    std::string payload;
    bool is_self = false;
    BOOST_DESCRIBE_CLASS(JsonRequestSendPostTutorialStatesTurn, (), (payload, is_self), (), ())
};

struct BackendNakama::JsonRequestSendPostTutorialState {
    std::string current;
    std::vector<JsonRequestSendPostTutorialStatesTurn> history;
    std::string initial;
    std::string opponent_name;
    bool is_opponent_active_player = false;
    bool is_self_player_0 = false;
    BOOST_DESCRIBE_CLASS(JsonRequestSendPostTutorialState, (),
                         (current, history, initial, opponent_name, is_opponent_active_player, is_self_player_0), (),
                         ())
};

// One request carries several states of one game, each with its own `history` of turns.
struct BackendNakama::JsonRequestSendPostTutorialStates {
    std::string game_id;
    std::vector<JsonRequestSendPostTutorialState> states;
    BOOST_DESCRIBE_CLASS(JsonRequestSendPostTutorialStates, (), (game_id, states), (), ())
};

struct BackendNakama::JsonListRunningGameTurn {
    std::string payload;
    std::string player_id;
    BOOST_DESCRIBE_CLASS(JsonListRunningGameTurn, (), (payload, player_id), (), ())
};

// The spelling of the members is part of the format: `activePlayerId` here is `active_player_id`
// in `JsonRunningGame`, and `looser` is the described name too. Tidying them up would change the
// names that the serializer is given.
struct BackendNakama::JsonListRunningGame {
    std::string id;
    std::string name;
    std::string opponent_name;
    std::string activePlayerId;
    std::string creatorPlayerId;
    std::vector<JsonListRunningGameTurn> turns;
    std::string state;
    std::string config;
    /// Unix seconds, like `action_required`.
    int last_change = 0;
    int action_required = 0;
    bool finished = false;
    // Separate from `looser`, so that both can be false, as they are by default.
    bool winner = false;
    bool looser = false;
    int rating_old = 0;
    int rating_new = 0;
    bool matchmaking = false;
    bool is_nudge_allowed = false;
    std::string player_id_0;
    std::string player_id_1;
    BOOST_DESCRIBE_CLASS(JsonListRunningGame, (),
                         (id, name, opponent_name, activePlayerId, creatorPlayerId, turns, state, config, last_change,
                          action_required, finished, winner, looser, rating_old, rating_new, matchmaking,
                          is_nudge_allowed, player_id_0, player_id_1),
                         (), ())

    /// The seats that are taken, in order.
    std::vector<std::string> EnumPlayerIds() const;
};

struct BackendNakama::JsonResultListRunningGames {
    std::vector<JsonListRunningGame> running_games;
    BOOST_DESCRIBE_CLASS(JsonResultListRunningGames, (), (running_games), (), ())
};

struct BackendNakama::JsonRunningGameTurn {
    std::string payload;
    std::string player_id;
    BOOST_DESCRIBE_CLASS(JsonRunningGameTurn, (), (payload, player_id), (), ())
};

// Unlike `JsonListRunningGame` it has `initial_state`, but no result, rating or time fields.
struct BackendNakama::JsonRunningGame {
    std::string id;
    std::string opponent_name;
    std::string active_player_id;
    std::vector<JsonRunningGameTurn> turns;
    std::string state;
    std::string initial_state;
    std::string player_id_0;
    std::string player_id_1;
    BOOST_DESCRIBE_CLASS(JsonRunningGame, (),
                         (id, opponent_name, active_player_id, turns, state, initial_state, player_id_0, player_id_1),
                         (), ())

    std::vector<std::string> EnumPlayerIds() const;
};

struct BackendNakama::JsonRequestGameRunResponse {
    std::string id;
    std::string running_game_id;
    BOOST_DESCRIBE_CLASS(JsonRequestGameRunResponse, (), (id, running_game_id), (), ())
};

struct BackendNakama::JsonResultGetRating {
    std::string name;
    std::string player_id;
    int rating = 0;
    int matches_started = 0;
    BOOST_DESCRIBE_CLASS(JsonResultGetRating, (), (name, player_id, rating, matches_started), (), ())
};

/// The content of a chat message.
struct BackendNakama::NakMessage {
    // Not in the describe list, so it is no part of the message's described data.
    static constexpr bool IsValueType = true;
    std::string Text;
    BOOST_DESCRIBE_CLASS(NakMessage, (), (Text), (), ())
};

template <class T>
T BackendNakama::Parse(const std::string& reply) {
    try {
        // Cleared first, or a message left from an earlier reply would fail this one at the check
        // below.
        lastJsonParseError.clear();
        JsonRequestResult<T> envelope;
        {
            // Parse errors may arrive as log entries instead of exceptions, so the log of this
            // thread is listened to while the reply is read. The inner block bounds the lifetime
            // of `listening`, which keeps the later `Info` line out of its reach.
            const Engine::Connection listening = Engine::Log::ListenToThisThread(
                [this](const Engine::LogEntry& entry) { HandleJsonParseErrorsException(entry); });
            envelope = StringSerializationAPI::Deserialize<JsonRequestResult<T>>(reply);
        }
        // Checked before `envelope.error`, since after a faulty parse the envelope may be only
        // partly filled and its empty `error` would prove nothing.
        if (!lastJsonParseError.empty()) {
            throw ApplicationException(lastJsonParseError);
        }
        if (!envelope.error.empty()) {
            throw ApplicationException(envelope.error);
        }
        Engine::Log::Info("Json payload size {} for result {}", reply.size(), reply);
        // A member is not moved implicitly on return, so without the move the whole result would
        // be copied.
        return std::move(envelope.data);
    } catch (...) {
        // Reached by the two throws above and by whatever the serializer throws. For a reply with
        // the error "full", `lastError` gets type UNKNOWN and that failure's message, and the bare
        // `throw` then passes the same exception on to the caller.
        const Engine::Failure failure = Engine::Failure::Current();
        lastError = Error{.Type = ErrorType::UNKNOWN, .Text = failure.Message()};
        throw;
    }
}

} // namespace Tovaro
