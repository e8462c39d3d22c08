/*
 * Gives the rule tests short ways to write boards, drivers and turns, and readable output when an
 * assert fails. Position builds a state with both seats taken, Driving wraps it in a Gameplay, and
 * TurnOf makes the turns to play on it.
 */
#pragma once

#include "rules/Gameplay.h"
#include "rules/LoadPlayfield.h"

#include <algorithm>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument, so this one stands outside
// VornCore.
inline void PrintTo(Vector2i v, std::ostream* out) {
    *out << v.ToString();
}

namespace VornCore {

inline void PrintTo(const Piece& piece, std::ostream* out) {
    *out << piece.ToString();
}

inline void PrintTo(Move move, std::ostream* out) {
    *out << move.pos.ToString() << " towards " << move.dir.ToString();
}

// y grows upwards, and the last row of a map is y 0.
inline constexpr Vector2i North{0, 1};
inline constexpr Vector2i East{1, 0};
inline constexpr Vector2i South{0, -1};
inline constexpr Vector2i West{-1, 0};

inline const std::string Opening = "3222223 0222220 0000000 0000000 0000000 0111110 4111114";

/// A match between "a", who is to move, and "b". Blanks may stand for the map's line breaks.
inline GameState Position(std::string map) {
    std::ranges::replace(map, ' ', '\n');
    GameState state = LoadPlayfield("test", map);
    // The order matters: the first to be added takes the first seat and is to move.
    state.TryToAddPlayer("a");
    state.TryToAddPlayer("b");
    return state;
}

inline Gameplay Driving(GameState state) {
    Gameplay gameplay;
    gameplay.State = std::move(state);
    return gameplay;
}

inline Turn TurnOf(std::string playerId, Vector2i pos, Vector2i dir, bool isExtra = false) {
    // The player is a new object with no name, so the rules have to match it to a seat by its id.
    return Turn::Create(std::make_shared<Tovaro::Player>(Tovaro::Player{std::move(playerId)}), pos, dir, isExtra);
}

} // namespace VornCore
