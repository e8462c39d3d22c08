#include "ai/PlayoutBoard.h"

#include "ai/VornAiState.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using VornAiCodes::dirs;
using VornAiCodes::Height;
using VornAiCodes::Width;

constexpr std::uint64_t Bit(int x, int y) {
    return std::uint64_t{1} << (x + 8 * y);
}

constexpr std::uint64_t Board = [] {
    std::uint64_t board = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            board |= Bit(x, y);
        }
    }
    return board;
}();

/// Every square one step along `dirs[dir]`; squares that would leave the board are dropped.
std::uint64_t Shift(std::uint64_t squares, int dir) {
    const int step = dirs[dir].x + 8 * dirs[dir].y;
    return (step >= 0 ? squares << step : squares >> -step) & Board;
}

/// The squares of the unbroken line that starts at `square` and runs along `dir`.
std::uint64_t LineFrom(std::uint64_t occupied, std::uint64_t square, int dir) {
    std::uint64_t line = 0;
    for (; (square & occupied) != 0; square = Shift(square, dir)) {
        line |= square;
    }
    return line;
}

/// Walks the line ahead of the piece of `seat` on `square`: each run of one side must be longer than the next.
bool CanShove(const std::array<std::uint64_t, 2>& sides, int seat, std::uint64_t square, int dir) {
    int behind = Width + Height;
    for (int side = seat;; side = 1 - side) {
        int run = 0;
        for (; (square & sides[side]) != 0; square = Shift(square, dir)) {
            ++run;
        }
        if (run >= behind) {
            return false;
        }
        if ((square & sides[1 - side]) == 0) {
            return true;
        }
        behind = run;
    }
}

/// Steps from the nearest piece of `pieces` to the finish square in column `column` (0 or 6) of `seat`.
int StepsToCorner(std::uint64_t pieces, int seat, int column) {
    int nearest = Width;
    for (; pieces != 0; pieces &= pieces - 1) {
        const int square = std::countr_zero(pieces);
        const int x = square & 7;
        const int y = square >> 3;
        nearest = std::min(nearest, std::max(std::abs(x - column), seat == 0 ? Height - 1 - y : y));
    }
    return nearest;
}

/// Each piece 16, and (6 - steps to its nearest finish square) squared on top; the nearest piece to each of the two
/// finish squares adds 4 for each step it is ahead of the far side.
int Worth(std::uint64_t pieces, int seat) {
    int worth = 0;
    for (std::uint64_t rest = pieces; rest != 0; rest &= rest - 1) {
        const int square = std::countr_zero(rest);
        const int x = square & 7;
        const int y = square >> 3;
        const int steps = std::max(std::min(x, Width - 1 - x), seat == 0 ? Height - 1 - y : y);
        worth += 16 + (6 - steps) * (6 - steps);
    }
    return worth + 4 * (12 - StepsToCorner(pieces, seat, 0) - StepsToCorner(pieces, seat, Width - 1));
}

} // namespace

PlayoutBoard::PlayoutBoard(const std::vector<int>& stateRep) {
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int code = stateRep[2 + x + Width * y];
            if (code == 1 || code == 2) {
                sides[code - 1] |= Bit(x, y);
            }
        }
    }
}

int PlayoutBoard::ListMoves(int seat, MoveList& moves) const {
    const std::uint64_t own = sides[seat];
    const std::uint64_t occupied = sides[0] | sides[1];
    int count = 0;
    for (int dir = 0; dir < static_cast<int>(dirs.size()); ++dir) {
        const int step = dirs[dir].x + 8 * dirs[dir].y;
        const std::uint64_t ahead = Shift(own, dir);
        // A piece with an empty square ahead may always move; one with a piece ahead shoves a line.
        for (std::uint64_t free = ahead & ~occupied; free != 0; free &= free - 1) {
            moves[count++] = {static_cast<std::int8_t>(std::countr_zero(free) - step), static_cast<std::int8_t>(dir)};
        }
        for (std::uint64_t pushing = ahead & occupied; pushing != 0; pushing &= pushing - 1) {
            const int square = std::countr_zero(pushing) - step;
            if (CanShove(sides, seat, std::uint64_t{1} << square, dir)) {
                moves[count++] = {static_cast<std::int8_t>(square), static_cast<std::int8_t>(dir)};
            }
        }
    }
    return count;
}

bool PlayoutBoard::CanMove(int seat, int x, int y, int dir) const {
    const std::uint64_t square = Bit(x, y);
    return Shift(square, dir) != 0 && CanShove(sides, seat, square, dir);
}

std::optional<PlayoutBoard::Move> PlayoutBoard::RandomMove(int seat, Tarrow::RandomGenerator& random) const {
    const std::uint64_t own = sides[seat];
    const int pieces = std::popcount(own);
    if (pieces == 0) {
        return std::nullopt;
    }
    // Each piece and direction is drawn alike, so the first legal one drawn is uniform among the legal moves.
    constexpr int Tries = 24;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        const int drawn = random.Below(static_cast<std::size_t>(pieces) * dirs.size());
        std::uint64_t rest = own;
        for (int skip = drawn / static_cast<int>(dirs.size()); skip > 0; --skip) {
            rest &= rest - 1;
        }
        const std::uint64_t square = rest & -rest;
        const int dir = drawn % static_cast<int>(dirs.size());
        const std::uint64_t ahead = Shift(square, dir);
        if (ahead != 0 && ((ahead & (sides[0] | sides[1])) == 0 || CanShove(sides, seat, square, dir))) {
            return Move{static_cast<std::int8_t>(std::countr_zero(square)), static_cast<std::int8_t>(dir)};
        }
    }
    MoveList moves;
    const int count = ListMoves(seat, moves);
    if (count == 0) {
        return std::nullopt;
    }
    return moves[static_cast<std::size_t>(random.Below(static_cast<std::size_t>(count)))];
}

void PlayoutBoard::Play(Move move) {
    const std::uint64_t line = LineFrom(sides[0] | sides[1], std::uint64_t{1} << move.square, move.dir);
    for (std::uint64_t& side : sides) {
        side = (side & ~line) | Shift(side & line, move.dir);
    }
}

int PlayoutBoard::Winner() const {
    const auto covers = [&](int seat, int row) {
        return (sides[seat] & Bit(0, row)) != 0 && (sides[seat] & Bit(Width - 1, row)) != 0;
    };
    // As the rules decide: when both sides win at once, seat 1 does.
    const auto isFewerThanTwo = [](std::uint64_t pieces) { return (pieces & (pieces - 1)) == 0; };
    if (isFewerThanTwo(sides[0]) || covers(1, 0)) {
        return 1;
    }
    if (isFewerThanTwo(sides[1]) || covers(0, Height - 1)) {
        return 0;
    }
    return -1;
}

double PlayoutBoard::Estimate(int seat) const {
    const double lead = Worth(sides[seat], seat) - Worth(sides[1 - seat], 1 - seat);
    return 1 / (1 + std::exp(-lead / 48));
}
