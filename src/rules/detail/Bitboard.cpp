#include "rules/detail/Bitboard.h"

#include <utility>

namespace VornCore {
namespace {

constexpr std::array<std::size_t, allDirections.size()> Opposites = [] {
    std::array<std::size_t, allDirections.size()> opposites{};
    for (std::size_t dir = 0; dir < allDirections.size(); ++dir) {
        for (std::size_t back = 0; back < allDirections.size(); ++back) {
            if (allDirections[back] + allDirections[dir] == Vector2i::zero) {
                opposites[dir] = back;
            }
        }
    }
    return opposites;
}();

} // namespace

std::optional<Bitboard> Bitboard::Of(const GameState& state) {
    const SquareMasks* const squares = state.MaskSquares();
    if (squares == nullptr) {
        return std::nullopt;
    }
    // Without a branch for each piece: which are in the game changes from move to move.
    const auto width = static_cast<unsigned>(state.size.x);
    const auto height = static_cast<unsigned>(state.size.y);
    std::uint64_t taken = 0;
    std::uint64_t taken1 = 0;
    std::uint64_t clashes = 0;
    bool isAnyOff = false;
    for (const Piece& piece : state.pieces) {
        const auto x = static_cast<unsigned>(piece.pos.x);
        const auto y = static_cast<unsigned>(piece.pos.y);
        const bool isOn = (x < width) & (y < height);
        const bool isIn = !piece.isOutOfGame;
        isAnyOff |= isIn & !isOn;
        const std::uint64_t bit = static_cast<std::uint64_t>(isIn & isOn)
                                  << ((x + y * width) % SquareMasks::MaxSquares);
        clashes |= taken & bit;
        taken |= bit;
        taken1 |= bit & (0 - static_cast<std::uint64_t>(piece.owner != Owner::Player0));
    }
    if (isAnyOff || clashes != 0) {
        return std::nullopt;
    }
    const std::array<std::uint64_t, 2> pieces{taken & ~taken1, taken1};
    return Bitboard(*squares, pieces);
}

// A piece that faces one of the other side cannot move, for a run of one is never longer than the next. So every line
// of up to three of the mover's pieces, followed by up to two of the other's, is decided for all pieces at once, and
// only the rare longer lines are walked.
Bitboard::Shoves Bitboard::ShovesOf(Owner owner) const {
    const std::uint64_t own = PiecesOf(owner);
    const std::uint64_t other = PiecesOf(OpponentOf(owner));
    Shoves shoves{};
    for (std::size_t dir = 0; dir < allDirections.size(); ++dir) {
        // Where the next square along the direction is in the set.
        const auto behind = [&, back = Opposites[dir]](std::uint64_t set) { return squares->Step(set, back); };
        // Where the next square is off the board, or free and no blocker.
        const std::uint64_t clear = ~behind(own | other | squares->blockers);
        const std::uint64_t lastOther = other & clear;
        const std::uint64_t third = own & (clear | behind(lastOther) | behind(other & behind(lastOther)));
        std::uint64_t legal = own & (clear | behind(own & (clear | behind(lastOther) | behind(third))));
        const std::uint64_t longer = own & (behind(own) | behind(other & behind(other & behind(own))));
        for (std::uint64_t lines = own & behind(own & behind(longer)); lines != 0; lines &= lines - 1) {
            const std::uint64_t square = lines & -lines;
            legal |= CanShoveLong(square, dir, own, other) ? square : 0;
        }
        shoves[dir] = legal;
    }
    return shoves;
}

bool Bitboard::CanShoveLong(std::uint64_t square, std::size_t dir, std::uint64_t mover, std::uint64_t other) const {
    for (int behind = static_cast<int>(SquareMasks::MaxSquares) + 1;;) {
        int run = 0;
        for (; (square & mover) != 0; square = squares->Step(square, dir)) {
            ++run;
        }
        if (run >= behind) {
            return false;
        }
        if (square == 0) {
            return true;
        }
        if ((square & other) == 0) {
            return (square & squares->blockers) == 0;
        }
        behind = run;
        std::swap(mover, other);
    }
}

} // namespace VornCore
