#pragma once

#include "backend/JsonArray.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

/// What a game server and the validation service say to each other. The fields' names are the names on the wire.
/// States and turn groups travel as JSON texts inside strings.
namespace Tovaro {

struct JsonRunningGameTurn {
    std::string player_id;
    /// A `VornCore::TurnGroup`.
    std::string payload;
};
BOOST_DESCRIBE_STRUCT(JsonRunningGameTurn, (), (player_id, payload))

/// A match as the game server stores it.
struct JsonRunningGame {
    std::string id;
    std::string name;
    /// The id of the game title.
    std::string game;
    std::string creatorPlayerId;
    /// A `VornCore::GameState`; empty while the match has none.
    std::string state;
    std::string initialState;
    std::string activePlayerId;
    /// Oldest first. Unset when the server does not tell, which is not the same as none played.
    std::optional<Json::Array<JsonRunningGameTurn>> turns;
    bool is_finished = false;
    bool is_draw = false;
    std::string winner_player_id;
    std::string looser_player_id;

    std::string ToString() const { return "JsonRunningGame[Id=" + id + "]"; }
};
BOOST_DESCRIBE_STRUCT(JsonRunningGame, (),
                      (id, name, game, creatorPlayerId, state, initialState, activePlayerId, turns, is_finished,
                       is_draw, winner_player_id, looser_player_id))

struct JsonRating {
    std::string playerId;
    int rating = 0;
    /// The rating's deviation.
    float extra0 = 0;
    /// Free for the game server's own use; a reply carries 0 in both.
    float extra1 = 0;
    float extra2 = 0;

    bool Unrated() const { return rating <= 0; }
};
BOOST_DESCRIBE_STRUCT(JsonRating, (), (playerId, rating, extra0, extra1, extra2))

/// A bot's account. Holds a password, so it must stay out of the log.
struct JsonAiUser {
    std::string name;
    std::string password;
    /// The name of the play style.
    std::string config;
    std::string mail;
};
BOOST_DESCRIBE_STRUCT(JsonAiUser, (), (name, password, config, mail))

/// One command. Each field's comment names the commands that read it.
struct JsonRequest {
    /// "status", "create", "ai_setup", "ai", "rate" or "is_valid_turn".
    std::string cmd;
    /// "is_valid_turn": the submitted `VornCore::TurnGroup`.
    std::string req_turn;
    /// "is_valid_turn": the submitter's own `VornCore::GameState` after the turn. It must parse, but is not believed.
    std::string req_state;
    /// "ai", "rate" and "is_valid_turn".
    std::optional<JsonRunningGame> running_game;
    /// "create": who opens the match. "is_valid_turn": who submits the turn.
    std::string player_id;
    /// "ai": the name of the bot's play style.
    std::string config;
    /// "create": use the test board, if there is one.
    bool is_test_game = false;
    /// "rate": the player who moved first, and the other.
    std::optional<JsonRating> rating_1st;
    std::optional<JsonRating> rating_2nd;
    /// "rate": the first-move term of the rating formulas.
    float startingPlayerAdvantage = 0;
};
BOOST_DESCRIBE_STRUCT(JsonRequest, (),
                      (cmd, req_turn, req_state, running_game, player_id, config, is_test_game, rating_1st, rating_2nd,
                       startingPlayerAdvantage))

/// The reply to one command. What the command does not fill is null on the wire; an error has only a `message`.
struct JsonResult {
    /// "ok" or "error".
    std::optional<std::string> result;
    std::optional<std::string> message;
    /// "create": the new `VornCore::GameState`. "ai" and "is_valid_turn": the state after the turn.
    std::optional<std::string> state;
    /// "create": who is to move.
    std::optional<std::string> active_player_id;
    /// "is_valid_turn": set when the turn ends the match.
    std::optional<std::string> winner_id;
    /// "ai": the bot's `VornCore::TurnGroup`.
    std::optional<std::string> turn;
    /// "rate": the new ratings for `rating_1st` and `rating_2nd`.
    std::optional<JsonRating> rating0;
    std::optional<JsonRating> rating1;
    /// "ai_setup".
    std::optional<Json::Array<JsonAiUser>> ai_users;
};
BOOST_DESCRIBE_STRUCT(JsonResult, (),
                      (result, message, state, active_player_id, winner_id, turn, rating0, rating1, ai_users))

} // namespace Tovaro
