/*
 * Finds who is seated in a stored match, passing over seats without an id, and formats matches and
 * turns as short text.
 */
#include "backend/GameState.h"

#include <fmt/core.h>

#include <algorithm>

namespace Tovaro {

std::string Turn::ToString() const {
    return fmt::format("[Turn Player={} Payload={}]", Player.ToString(), Payload);
}

int GameState::PlayersInGame() const {
    return static_cast<int>(std::ranges::count_if(Players, &Player::HasId));
}

std::optional<std::string> GameState::OtherPlayerId(std::string_view playerId) const {
    for (const Player& player : Players) {
        if (player.HasId() && player.Id != playerId) {
            return player.Id;
        }
    }
    // Reached when nobody but `playerId` has a seat yet.
    return std::nullopt;
}

std::string GameState::ToString() const {
    return fmt::format("[GameState Id={} Current={} History={}]", Id, Current, History.size());
}

} // namespace Tovaro
