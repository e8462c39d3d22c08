/*
 * Gives the opponent's name to show for a match, or a fixed text without one, and formats the
 * match for reading.
 */
#include "backend/RunningGame.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

namespace Tovaro {

std::string RunningGame::VisibleName() const {
    // Both optionals are tested before the name is read.
    const bool isNamed = Opponent && Opponent->Name && !Opponent->Name->empty();
    return isNamed ? *Opponent->Name : "no opponent yet";
}

std::string RunningGame::ToString() const {
    return fmt::format("[RunningGame Id={} Game={} Name={} Opponent={} IsMyTurn={}]", Id, Game.ToString(), Name,
                       TextForms::OrNothing(Opponent), TextForms::Flag(IsMyTurn));
}

} // namespace Tovaro
