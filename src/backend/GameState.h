#pragma once

#include "backend/Player.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovaro {

/// One stored turn group.
struct Turn {
    std::string Payload;
    Tovaro::Player Player;

    std::string ToString() const;
};

/// A match as a backend stores it. Its states and turns are texts that only the rules look into.
struct GameState {
    std::string Id;
    std::string Current;
    /// Oldest first.
    std::vector<Turn> History;
    std::string Initial;
    std::optional<Player> ActivePlayer;
    /// The seats; one that nobody has taken has no id.
    std::vector<Player> Players;

    int PlayersInGame() const;
    /// The first seated player who is not `playerId`.
    std::optional<std::string> OtherPlayerId(std::string_view playerId) const;
    std::string ToString() const;
};

/// What is sent when a turn group is confirmed.
struct NewTurn {
    std::string TurnPayload;
    std::string GameStateAfterTurn;
};

} // namespace Tovaro
