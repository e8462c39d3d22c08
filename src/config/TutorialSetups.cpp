/*
 * Formats scripted moves, matches and lobby rows as short texts that show only some of the fields;
 * the doubled braces print as single ones.
 */
#include "config/TutorialSetups.h"

#include <fmt/core.h>

namespace Tutorial {

std::string Move::ToString() const {
    return fmt::format("{{ from: {} to: {} }}", from.ToString(), to.ToString());
}

// Shows the final counts of lost pieces, not the initial ones.
std::string PlayscreenSetup::ToString() const {
    return fmt::format(
        "{{ opponent: {} opponentLostUsed: {} opponentLostUnused: {} selfLostUnused: {} selfLostUsed: {} }}", opponent,
        opponentLostUsed, opponentLostUnused, selfLostUnused, selfLostUsed);
}

std::string Game::ToString() const {
    return fmt::format("{{ name: {} nameOpponent: {} }}", name, nameOpponent);
}

} // namespace Tutorial
