#pragma once

#include "rules/GameState.h"
#include "rules/detail/SquareMasks.h"

#include <array>
#include <cstdint>
#include <optional>

namespace VornCore {

/// A position as two masks, for the questions that every position of a playout is asked. Only a board of at most 64
/// squares, on which every piece in the game stands on a square of its own, has one; it answers as the pieces would.
class Bitboard {
public:
    /// By direction of `allDirections`, one mask each.
    using Shoves = std::array<std::uint64_t, allDirections.size()>;

    static std::optional<Bitboard> Of(const GameState& state);

    /// The bit of a square of the board.
    int IndexOf(Vector2i pos) const { return pos.x + pos.y * squares->size.x; }
    bool HasFewerThanTwo(Owner owner) const { return (PiecesOf(owner) & (PiecesOf(owner) - 1)) == 0; }
    bool CoversFinish(Owner owner) const {
        return (squares->finishes[GameState::GetPlayerIdx(owner)] & ~PiecesOf(owner)) == 0;
    }
    /// The owner's pieces that may shove their lines each way.
    Shoves ShovesOf(Owner owner) const;

private:
    Bitboard(const SquareMasks& squares, std::array<std::uint64_t, 2> pieces) : squares(&squares), pieces(pieces) {}

    std::uint64_t PiecesOf(Owner owner) const { return pieces[GameState::GetPlayerIdx(owner)]; }
    bool CanShoveLong(std::uint64_t square, std::size_t dir, std::uint64_t mover, std::uint64_t other) const;

    const SquareMasks* squares;
    /// By seat.
    std::array<std::uint64_t, 2> pieces;
};

} // namespace VornCore
