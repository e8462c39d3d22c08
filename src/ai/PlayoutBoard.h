#pragma once

#include "ai/tarrow/RandomGenerator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The fixed board of `VornAiState` as two masks, one a side, for playouts that must be fast. Square (x, y) is bit
/// x + 8 y; the eighth column stays empty, so that a shift along a row cannot wrap into the next one.
///
/// It plays by the same rules as the adapter's code: a move shoves the line ahead of a piece by one square when each
/// run of one side is longer than the next, the first piece may not step off the board, and a piece pushed off leaves
/// the game. Extra moves are not kept: a playout never lists them.
class PlayoutBoard {
public:
    /// The pieces of a position code.
    explicit PlayoutBoard(const std::vector<int>& stateRep);

    /// A move of the side to move: the square of its piece and the index of its direction in `VornAiCodes::dirs`.
    struct Move {
        std::int8_t square;
        std::int8_t dir;
    };
    /// At most ten pieces a side, each with eight directions.
    using MoveList = std::array<Move, 80>;

    /// The legal moves of `seat` into `moves`; returns their count. The order is not that of the children.
    int ListMoves(int seat, MoveList& moves) const;
    /// Whether the piece of `seat` on (x, y) may move along `dirs[dir]`.
    bool CanMove(int seat, int x, int y, int dir) const;
    /// A legal move of `seat` drawn uniformly, or none when it has none. Tries pieces and directions at random
    /// before it lists the moves, which is far cheaper while most of them are legal.
    std::optional<Move> RandomMove(int seat, Tarrow::RandomGenerator& random) const;
    void Play(Move move);
    /// As `VornAiCodes::WinnerOfCode`: -1 while undecided, else the winning seat.
    int Winner() const;
    /// The chance that `seat` wins, as its lead in pieces and in their nearness to its finish squares suggests.
    double Estimate(int seat) const;

    bool operator==(const PlayoutBoard&) const = default;

private:
    std::array<std::uint64_t, 2> sides{};
};
