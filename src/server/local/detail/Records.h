#pragma once

#include "backend/Game.h"
#include "backend/Session.h"
#include "server/local/LocalData.h"

/// Between the stored records and those of the backend contract.
namespace Tovaro::Local {

inline Player ToP(const User& user) {
    return {user.player_id, user.name};
}

inline Tovaro::User ToU(const User& user) {
    return {user.id, user.name, ToP(user)};
}

inline Tovaro::Session ToS(const Session& session, const User& user) {
    return {session.id, ToU(user)};
}

inline Tovaro::Game ToG(const Game& game) {
    return {game.id, game.name};
}

} // namespace Tovaro::Local
