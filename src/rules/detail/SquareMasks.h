#pragma once

#include "rules/Field.h"
#include "rules/Move.h"

#include <array>
#include <cstdint>
#include <span>

namespace VornCore {

/// The squares of a board of at most 64 as masks, a bit for each at its index x + y * size.x.
struct SquareMasks {
    Vector2i size;
    std::uint64_t blockers = 0;
    /// By seat.
    std::array<std::uint64_t, 2> finishes{};
    /// By direction of `allDirections`: the squares whose neighbour that way lies on the board, and how far a bit
    /// moves to reach that neighbour.
    std::array<std::uint64_t, allDirections.size()> staysOn{};
    std::array<int, allDirections.size()> shifts{};

    static constexpr std::size_t MaxSquares = 64;

    /// The squares must make up a board of `size`, of at most `MaxSquares`.
    static SquareMasks Measure(std::span<const Field> squares, Vector2i size);

    /// Every square of the set one step along the direction; those that would leave the board are dropped.
    std::uint64_t Step(std::uint64_t set, std::size_t dir) const {
        set &= staysOn[dir];
        return shifts[dir] > 0 ? set << shifts[dir] : set >> -shifts[dir];
    }
};

} // namespace VornCore
