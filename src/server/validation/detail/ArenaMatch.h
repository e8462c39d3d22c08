#pragma once

#include "rules/Gameplay.h"
#include "rules/SOFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

/// One match of the arena, on a random active map. Each seat is named after its play style, which is random too.
class ArenaMatch {
public:
    /// `number` tells its lines in the log from those of other matches. Raises when no map is active.
    ArenaMatch(int number, const SOFields& catalogue, int repeatsForDraw);

    /// Plays a turn. False when the match is over instead.
    bool Step();

    /// The match's entry in the tally. None while it goes on, or when it ended because the mover had no move.
    const std::optional<std::string>& Result() const { return result; }

private:
    std::optional<std::string> Judge();
    bool PlayTurn();

    int number;
    int repeatsForDraw;
    VornCore::Gameplay gameplay;
    /// By `GameState::ToLong`.
    std::unordered_map<std::uint64_t, int> occurrences;
    std::optional<std::string> result;
};
