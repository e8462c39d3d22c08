#pragma once

#include "backend/StringSerializationAPI.h"
#include "engine/core/Log.h"

#include <boost/describe/class.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The database of the local backend: one JSON text, whose keys are the field names below in their order. Timestamps
/// are Unix seconds. Users, players, sessions and matches have ids of the form "u-", "p-", "s-" and "r-" and a GUID.
namespace Tovaro::Local {

/// A friend is written by the id alone and looked up among the users, so that mutual friends neither nest nor form
/// a cycle.
struct FriendEntry {
    std::string id;
};
BOOST_DESCRIBE_STRUCT(FriendEntry, (), (id))

struct User {
    std::string id;
    /// Unique among users, as is `mail`.
    std::string name;
    /// An Argon2id hash. A plain text from an older file is replaced by its hash when the file is read.
    std::string password;
    std::string mail;
    /// What other players and the rules see.
    std::string player_id;
    /// The bot's play style; empty for a person.
    std::string ai_config;
    /// Unset for bots, which counts as none.
    std::optional<std::vector<FriendEntry>> friends;
    /// Read by nobody; "" for the seed accounts.
    std::optional<std::string> currentChatroom;

    bool IsBot() const { return !ai_config.empty(); }
};
BOOST_DESCRIBE_STRUCT(User, (), (id, name, password, mail, player_id, ai_config, friends, currentChatroom))

/// At most one per user.
struct Session {
    std::string id;
    std::string user_id;
};
BOOST_DESCRIBE_STRUCT(Session, (), (id, user_id))

struct Game {
    std::string id;
    std::string name;
};
BOOST_DESCRIBE_STRUCT(Game, (), (id, name))

struct Turn {
    /// The turn group's text as the mover sent it.
    std::string payload;
    std::string user_id;
};
BOOST_DESCRIBE_STRUCT(Turn, (), (payload, user_id))

/// A stored match. An empty seat holds "".
struct RunningGame {
    std::string id;
    std::string game_id;
    /// Set when the match is made, and never again.
    std::string name;
    std::string player_0_user_id;
    std::string player_1_user_id;
    int ts_last_change = 0;
    int ts_action_required = 0;
    bool is_finished = false;
    std::optional<std::string> winner_user_id;
    std::optional<std::string> looser_user_id;
    /// The seat to move.
    int active_player_idx = 0;
    /// The rules' state, as the command processor gave it.
    std::string current_state;
    std::string initial_state;
    std::vector<Turn> turns;
    /// The waiting player may nudge the one to move.
    bool can_nudge = false;
    /// Before and after the match was rated; 0 until then.
    int rating0_old = 0;
    int rating0_new = 0;
    int rating1_old = 0;
    int rating1_new = 0;
    int rank0_old = 0;
    int rank0_new = 0;
    int rank1_old = 0;
    int rank1_new = 0;

    /// Empty for a seat number other than 0 and 1.
    const std::string& active_user_id() const;
    const std::string& SeatUserId(int seat) const;
    bool IsOpen() const { return player_0_user_id.empty() || player_1_user_id.empty(); }
    bool IsUserInGame(std::string_view userId) const;
    /// Seat 1's user for the user in seat 0, and seat 0's for anyone else.
    const std::string& GetOtherUserId(std::string_view userId) const;
};
BOOST_DESCRIBE_STRUCT(RunningGame, (),
                      (id, game_id, name, player_0_user_id, player_1_user_id, ts_last_change, ts_action_required,
                       is_finished, winner_user_id, looser_user_id, active_player_idx, current_state, initial_state,
                       turns, can_nudge, rating0_old, rating0_new, rating1_old, rating1_new, rank0_old, rank0_new,
                       rank1_old, rank1_new))

struct ChatMessage {
    std::string sender_user_id;
    std::string recipient_user_id;
    int timestamp = 0;
    bool unread = false;
    std::string text;
    std::string extra;
};
BOOST_DESCRIBE_STRUCT(ChatMessage, (), (sender_user_id, recipient_user_id, timestamp, unread, text, extra))

/// The extras hold what the command processor returns; `extra0` is the deviation.
struct Rating {
    std::string user_id;
    std::string game_id;
    int rating = 0;
    float extra0 = 0;
    float extra1 = 0;
    float extra2 = 0;
};
BOOST_DESCRIBE_STRUCT(Rating, (), (user_id, game_id, rating, extra0, extra1, extra2))

/// Values of one user for one game: compact JSON texts, by key.
struct UserGameData {
    std::string user_id;
    std::string game_id;
    std::map<std::string, std::string> key_values;
};
BOOST_DESCRIBE_STRUCT(UserGameData, (), (user_id, game_id, key_values))

/// The value of "match_stats".
struct MatchStats {
    int matchesFinished = 0;
    int matchesStarted = 0;
};
BOOST_DESCRIBE_STRUCT(MatchStats, (), (matchesFinished, matchesStarted))

/// A random-match request that waits for an opponent.
struct MatchmakingRequest {
    std::string user_id;
    std::string game_id;
    /// The match already opened for the request.
    std::optional<std::string> running_game_id;
    int timestamp = 0;

    bool HasRunningGame() const { return running_game_id && !running_game_id->empty(); }
};
BOOST_DESCRIBE_STRUCT(MatchmakingRequest, (), (user_id, game_id, running_game_id, timestamp))

struct Data {
    std::vector<User> users;
    std::vector<Session> sessions;
    std::vector<Game> games;
    /// In creation order.
    std::vector<RunningGame> running_games;
    std::vector<ChatMessage> chat_messages;
    /// One per rated user and game, in order of the first rating.
    std::vector<Rating> ratings;
    std::vector<UserGameData> user_game_data;
    std::vector<MatchmakingRequest> matchmaking_requests;
    /// The title the backend serves.
    std::optional<Game> game;

    User* GetUser(std::string_view userId);
    User* UserByPlayer(std::string_view playerId);
    /// Null for a session that is not stored, or whose user is not.
    User* UserBySession(std::string_view sessionId);
    RunningGame* GetRunningGame(std::string_view id);
    /// A request whose match has gone, as the post-tutorial set-up leaves them, waits like one that never had one.
    bool HasStoredMatch(const MatchmakingRequest& request) {
        return request.HasRunningGame() && GetRunningGame(*request.running_game_id);
    }
    /// Empty when nobody has that player id.
    std::string GetUserIdFromPlayerId(std::string_view playerId) const;
    /// The player id of the stored user, or empty.
    std::string PlayerIdOf(std::string_view userId);

    /// Null when the user has no such value for the game.
    const std::string* GetUserGameDataRaw(std::string_view userId, std::string_view gameId, const std::string& key);
    void SetUserGameDataRaw(std::string_view userId, std::string_view gameId, const std::string& key,
                            std::string value);

    /// Unset when the value is missing, empty or unreadable; the last is logged.
    template <class T>
    std::optional<T> GetUserGameData(std::string_view userId, std::string_view gameId, const std::string& key) {
        const std::string* text = GetUserGameDataRaw(userId, gameId, key);
        if (!text || text->empty()) {
            return std::nullopt;
        }
        try {
            return StringSerializationAPI::Deserialize<T>(*text);
        } catch (...) {
            Engine::Log::Exception(Engine::Failure::Current());
            return std::nullopt;
        }
    }

    template <class T>
    void SetUserGameData(std::string_view userId, std::string_view gameId, const std::string& key, const T& value) {
        SetUserGameDataRaw(userId, gameId, key, StringSerializationAPI::Serialize(value));
    }

    /// `change` takes the value, unset when there is none, and gives the new one.
    template <class T, class Function>
    void ChangeUserGameData(std::string_view userId, std::string_view gameId, const std::string& key, Function change) {
        SetUserGameData<T>(userId, gameId, key, change(GetUserGameData<T>(userId, gameId, key)));
    }
};
BOOST_DESCRIBE_STRUCT(Data, (),
                      (users, sessions, games, running_games, chat_messages, ratings, user_game_data,
                       matchmaking_requests, game))

} // namespace Tovaro::Local
