#pragma once

#include "rules/Vector2i.h"

#include <array>

namespace VornCore {

/// Moves are listed in this order, so it decides which of two equally good ones comes first.
inline constexpr std::array<Vector2i, 8> allDirections{
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}}};

constexpr bool IsDirection(Vector2i dir) {
    return dir != Vector2i::zero && dir == dir.Sign();
}

/// What a turn does on the board: the piece on `pos` shoves its line one square along `dir`.
struct Move {
    Vector2i pos;
    Vector2i dir;

    bool operator==(const Move&) const = default;
};

} // namespace VornCore
