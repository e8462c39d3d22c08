#pragma once

#include "backend/Game.h"
#include "rules/GameState.h"
#include "server/validation/Protocol.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace CommandProcessor::Detail {

/// "ai".
Tovaro::JsonResult PlayBotTurn(const Tovaro::JsonRequest& request, const Tovaro::Game& game);
/// "rate".
Tovaro::JsonResult Rate(const Tovaro::JsonRequest& request);
/// "is_valid_turn".
Tovaro::JsonResult CheckTurn(const Tovaro::JsonRequest& request);

/// A new account's first matches are scripted before their bot is known, so their states seat this id in its place.
inline constexpr std::string_view ScriptedOpponent = "opponent";

/// Whether the player holds no seat of its own and so plays the one of `ScriptedOpponent`.
inline bool PlaysScriptedSeat(const VornCore::GameState& state, std::string_view playerId) {
    return state.GetPlayerIdx(playerId) < 0 && state.GetPlayerIdx(ScriptedOpponent) >= 0;
}

inline Tovaro::JsonResult ErrorReply(std::string message) {
    return {.result = "error", .message = std::move(message)};
}

/// What an optional or a pointer of the request holds, where the command cannot do without it.
const auto& Required(const auto& member, const char* name) {
    if (!member) {
        throw std::runtime_error(std::string("missing ") + name);
    }
    return *member;
}

} // namespace CommandProcessor::Detail
