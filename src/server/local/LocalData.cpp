/*
 * Finds stored records by searching the vectors of Data from the front, so the first of several
 * equal entries wins. The lookups that return pointers give null when nothing fits, and otherwise
 * point into the stored element, so changes through them change the data. Such a pointer must not
 * be kept once its vector gains or loses elements.
 */
#include "server/local/LocalData.h"

#include <algorithm>

namespace Tovaro::Local {
namespace {

/// The first element with that member, or null.
template <class T>
T* FindBy(std::vector<T>& elements, std::string T::*member, std::string_view value) {
    const auto found = std::ranges::find(elements, value, member);
    return found == elements.end() ? nullptr : &*found;
}

// SeatUserId returns a reference, so the empty id for other seat numbers needs an object that
// outlives the call.
const std::string NoUser;

// The lambda copies the views, not their text, so it must not outlive the caller's strings.
auto IsEntryOf(std::string_view userId, std::string_view gameId) {
    return [=](const UserGameData& values) { return values.user_id == userId && values.game_id == gameId; };
}

} // namespace

const std::string& RunningGame::active_user_id() const {
    return SeatUserId(active_player_idx);
}

const std::string& RunningGame::SeatUserId(int seat) const {
    return seat == 0 ? player_0_user_id : seat == 1 ? player_1_user_id : NoUser;
}

bool RunningGame::IsUserInGame(std::string_view userId) const {
    // A free seat holds "", so without the first test an empty id would count as a player of each
    // open match.
    return !userId.empty() && (player_0_user_id == userId || player_1_user_id == userId);
}

const std::string& RunningGame::GetOtherUserId(std::string_view userId) const {
    return player_0_user_id == userId ? player_1_user_id : player_0_user_id;
}

User* Data::GetUser(std::string_view userId) {
    return FindBy(users, &User::id, userId);
}

User* Data::UserByPlayer(std::string_view playerId) {
    return FindBy(users, &User::player_id, playerId);
}

User* Data::UserBySession(std::string_view sessionId) {
    const Session* session = FindBy(sessions, &Session::id, sessionId);
    return session ? GetUser(session->user_id) : nullptr;
}

RunningGame* Data::GetRunningGame(std::string_view id) {
    return FindBy(running_games, &RunningGame::id, id);
}

std::string Data::GetUserIdFromPlayerId(std::string_view playerId) const {
    const auto found = std::ranges::find(users, playerId, &User::player_id);
    return found == users.end() ? "" : found->id;
}

std::string Data::PlayerIdOf(std::string_view userId) {
    const User* user = GetUser(userId);
    return user ? user->player_id : "";
}

const std::string* Data::GetUserGameDataRaw(std::string_view userId, std::string_view gameId, const std::string& key) {
    const auto entry = std::ranges::find_if(user_game_data, IsEntryOf(userId, gameId));
    if (entry == user_game_data.end()) {
        return nullptr;
    }
    const auto value = entry->key_values.find(key);
    return value == entry->key_values.end() ? nullptr : &value->second;
}

void Data::SetUserGameDataRaw(std::string_view userId, std::string_view gameId, const std::string& key,
                              std::string value) {
    auto entry = std::ranges::find_if(user_game_data, IsEntryOf(userId, gameId));
    if (entry == user_game_data.end()) {
        // The insertion may move the entries, so the search's iterator is replaced by the one that
        // insert returns.
        entry = user_game_data.insert(entry, {.user_id = std::string(userId), .game_id = std::string(gameId)});
    }
    entry->key_values.insert_or_assign(key, std::move(value));
}

} // namespace Tovaro::Local
