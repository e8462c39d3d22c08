#pragma once

#include "app/backends/Backends.h"
#include "backend/nakama/BackendNakama.h"
#include "config/Settings.h"
#include "rules/Gameplay.h"
#include "rules/VornAi.h"

#include <memory>
#include <stdexcept>
#include <string>

/// A second player on the same game server, with a backend of their own beside the game's facade. For tests that
/// link the game-server client and the rules.
namespace OtherPlayer {

inline std::unique_ptr<Tovaro::BackendNakama> NewBackend(const std::string& serverUrl) {
    const std::string key = Settings::Current()->GameServer.Key;
    return std::make_unique<Tovaro::BackendNakama>(Tovaro::Game{.Id = Settings::Current()->GameId},
                                                   Nakama::MakeClient(Backends::ServerConfig(serverUrl, key)), key);
}

/// The best move of `mover`, as the client sends it; a player's first turn seats them.
inline Tovaro::NewTurn BestTurn(const Tovaro::GameState& stored, const Tovaro::Session& mover) {
    VornCore::Gameplay gameplay;
    gameplay.State = VornCore::GameState::FromJson(stored.Current);
    gameplay.State.TryToAddPlayer(mover.Me.PlayerId());
    const auto turn = VornCore::VornAi::PickBestTurn(gameplay, VornCore::AIType::AgDefSprinter);
    if (!turn) {
        throw std::runtime_error("no legal move in " + stored.Current);
    }
    gameplay.ApplyTurn(*turn, false);
    return {VornCore::TurnGroup::ToJson({.turns = {*turn}}), VornCore::GameState::ToJson(gameplay.State)};
}

} // namespace OtherPlayer
