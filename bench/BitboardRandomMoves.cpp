#include "rules/LoadPlayfield.h"
#include "rules/SOFields.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>

// The yardstick of `RandomPlayout`: the same random moves on the first map, by a plain loop on two masks that knows
// nothing but this board and these rules. Square (x, y) is bit x + y * width.
namespace {

/// The first map's size.
constexpr int Width = 7;
constexpr int Height = 7;

constexpr std::array<std::array<int, 2>, 8> Directions{
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}}};
constexpr std::array<int, 8> Opposite{3, 2, 1, 0, 5, 4, 7, 6};

constexpr std::uint64_t Bit(int x, int y) {
    return std::uint64_t{1} << (x + y * Width);
}

/// By direction: the squares whose neighbour that way lies on the board.
constexpr std::array<std::uint64_t, 8> StaysOn = [] {
    std::array<std::uint64_t, 8> masks{};
    for (int dir = 0; dir < 8; ++dir) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const int toX = x + Directions[dir][0];
                const int toY = y + Directions[dir][1];
                masks[dir] |= toX >= 0 && toX < Width && toY >= 0 && toY < Height ? Bit(x, y) : 0;
            }
        }
    }
    return masks;
}();

/// Every square of the set one step along the direction; those that would leave the board are dropped.
constexpr std::uint64_t Step(std::uint64_t squares, int dir) {
    const int shift = Directions[dir][0] + Directions[dir][1] * Width;
    squares &= StaysOn[dir];
    return shift > 0 ? squares << shift : squares >> -shift;
}

struct Board {
    std::uint64_t ground = 0;
    std::uint64_t blockers = 0;
    std::array<std::uint64_t, 2> finishes{};
};

struct Position {
    std::array<std::uint64_t, 2> pieces{};
    int toMove = 0;
};

struct Shove {
    int square = 0;
    int dir = 0;
};

using Shoves = std::array<Shove, 128>;

Board BoardOf(const VornCore::GameState& state) {
    Board board;
    for (const VornCore::Field& square : state.Squares()) {
        const std::uint64_t bit = Bit(square.pos.x, square.pos.y);
        board.ground |= square.type != VornCore::FieldType::Empty ? bit : 0;
        board.blockers |= square.type == VornCore::FieldType::Blocker ? bit : 0;
        board.finishes[0] |= square.type == VornCore::FieldType::FinishPlayer0 ? bit : 0;
        board.finishes[1] |= square.type == VornCore::FieldType::FinishPlayer1 ? bit : 0;
    }
    return board;
}

Position PositionOf(const VornCore::GameState& state) {
    Position position;
    for (const VornCore::Piece& piece : state.pieces) {
        if (!piece.isOutOfGame) {
            position.pieces[piece.owner == VornCore::Owner::Player0 ? 0 : 1] |= Bit(piece.pos.x, piece.pos.y);
        }
    }
    return position;
}

/// Walks a line of three or more of the mover's pieces: each run of one side must be longer than the next.
bool CanShoveLine(const Board& board, const Position& position, std::uint64_t square, int dir) {
    std::uint64_t mover = position.pieces[position.toMove];
    std::uint64_t other = position.pieces[1 - position.toMove];
    for (int behind = Width * Height + 1;;) {
        int run = 0;
        for (; (square & mover) != 0; square = Step(square, dir)) {
            ++run;
        }
        if (run >= behind) {
            return false;
        }
        if (square == 0) {
            return true;
        }
        if ((square & other) == 0) {
            return (square & board.blockers) == 0;
        }
        behind = run;
        std::swap(mover, other);
    }
}

/// A piece facing the other side's cannot move, so the lines of one or two of the mover's pieces, and two followed by
/// one of the other's, are decided for all pieces at once.
/// By direction, the mover's pieces that may shove that way.
std::array<std::uint64_t, 8> LegalShoves(const Board& board, const Position& position) {
    const std::uint64_t own = position.pieces[position.toMove];
    const std::uint64_t other = position.pieces[1 - position.toMove];
    std::array<std::uint64_t, 8> shoves{};
    // Unrolled, so that each direction's shift is a constant.
#pragma GCC unroll 8
    for (int dir = 0; dir < 8; ++dir) {
        const auto behind = [back = Opposite[dir]](std::uint64_t squares) { return Step(squares, back); };
        const std::uint64_t clear = ~behind(own | other | board.blockers);
        std::uint64_t legal = own & (clear | behind(own & (clear | behind(other & clear))));
        for (std::uint64_t lines = own & behind(own & behind(own)); lines != 0; lines &= lines - 1) {
            const std::uint64_t square = lines & -lines;
            legal |= CanShoveLine(board, position, square, dir) ? square : 0;
        }
        shoves[dir] = legal;
    }
    return shoves;
}

int ListShoves(const Board& board, const Position& position, Shoves& shoves) {
    int count = 0;
    const std::array<std::uint64_t, 8> legal = LegalShoves(board, position);
    for (int dir = 0; dir < 8; ++dir) {
        for (std::uint64_t squares = legal[dir]; squares != 0; squares &= squares - 1) {
            shoves[count++] = {std::countr_zero(squares), dir};
        }
    }
    return count;
}

/// Each legal shove is as likely as any other, or there is none.
std::optional<Shove> PickShove(const Board& board, const Position& position, std::minstd_rand& random) {
    const std::array<std::uint64_t, 8> legal = LegalShoves(board, position);
    std::array<int, 8> counts{};
    int count = 0;
    for (int dir = 0; dir < 8; ++dir) {
        counts[dir] = std::popcount(legal[dir]);
        count += counts[dir];
    }
    if (count == 0) {
        return std::nullopt;
    }
    int pick = static_cast<int>(random() % count);
    int dir = 0;
    for (; pick >= counts[dir]; ++dir) {
        pick -= counts[dir];
    }
    std::uint64_t squares = legal[dir];
    for (; pick > 0; --pick) {
        squares &= squares - 1;
    }
    return Shove{std::countr_zero(squares), dir};
}

/// The whole line steps on; a piece that lands off the ground leaves.
void Play(const Board& board, Position& position, Shove shove) {
    const std::uint64_t occupied = position.pieces[0] | position.pieces[1];
    std::uint64_t line = 0;
    for (std::uint64_t square = std::uint64_t{1} << shove.square; (square & occupied) != 0;
         square = Step(square, shove.dir)) {
        line |= square;
    }
    for (std::uint64_t& pieces : position.pieces) {
        pieces = (pieces & ~line) | (Step(pieces & line, shove.dir) & board.ground);
    }
    position.toMove = 1 - position.toMove;
}

bool IsOver(const Board& board, const Position& position) {
    const auto fewerThanTwo = [](std::uint64_t pieces) { return (pieces & (pieces - 1)) == 0; };
    for (int side = 0; side < 2; ++side) {
        if ((board.finishes[side] & ~position.pieces[side]) == 0 || fewerThanTwo(position.pieces[side])) {
            return true;
        }
    }
    return false;
}

std::int64_t CountSequences(const Board& board, const Position& position, int length) {
    Shoves shoves;
    const int count = ListShoves(board, position, shoves);
    if (length == 1) {
        return count;
    }
    std::int64_t sequences = 0;
    for (int i = 0; i < count; ++i) {
        Position next = position;
        Play(board, next, shoves[i]);
        sequences += CountSequences(board, next, length - 1);
    }
    return sequences;
}

/// An item is one move: list the legal ones, play one at random, test the outcome.
void BitboardRandomMoves(benchmark::State& state) {
    const MapText map = SOFields::Load().Fields.front();
    const VornCore::GameState match = VornCore::LoadPlayfield(map.name, map.text);
    if (match.size != Vector2i{Width, Height}) {
        state.SkipWithError("the first map is not the yardstick's size");
    }
    const Board board = BoardOf(match);
    const Position opening = PositionOf(match);
    if (CountSequences(board, opening, 3) != 494'080) {
        state.SkipWithError("the yardstick does not play by the rules");
    }
    Position position = opening;
    std::minstd_rand random(1);

    for ([[maybe_unused]] auto iteration : state) {
        const std::optional<Shove> shove = PickShove(board, position, random);
        if (shove) {
            Play(board, position, *shove);
        }
        if (!shove || IsOver(board, position)) {
            position = opening;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BitboardRandomMoves);

} // namespace
