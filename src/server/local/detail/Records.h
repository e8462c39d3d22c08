#pragma once

#include "backend/Game.h"
#include "backend/Session.h"
#include "engine/core/Time.h"
#include "server/local/LocalData.h"

#include <chrono>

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

/// Whole seconds of the engine's wall clock.
inline int UnixTimeNow() {
    const auto sinceEpoch = Engine::Time::Wall().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

} // namespace Tovaro::Local
