#pragma once

#include "rules/GameState.h"

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace VornCore {

/// What stands on each square at one moment, for those who walk many lines: a step is one addition instead of a search
/// through the pieces. A rim of free cells round the board ends every walk.
class Grid {
public:
    explicit Grid(const GameState& state) : width(state.size.x + 2), cells(width * (state.size.y + 2), Cell::Free) {
        for (const Field& square : state.Squares()) {
            if (square.type == FieldType::Blocker) {
                cells[IndexOf(square.pos)] = Cell::Blocked;
            }
        }
        // Backwards, so that of two pieces on one square the first counts, as it does for `GetPieceAt`.
        for (auto piece = state.pieces.rbegin(); piece != state.pieces.rend(); ++piece) {
            if (!piece->isOutOfGame && state.IsOnBoard(piece->pos)) {
                cells[IndexOf(piece->pos)] = PieceOf(piece->owner);
            }
        }
    }

    /// Here and below, the position must lie on the board.
    bool HasPiece(Vector2i pos, Owner owner) const { return cells[IndexOf(pos)] == PieceOf(owner); }

    /// How many of the owner's pieces follow `pos` along `dir` without a gap.
    int CountRunAfter(Vector2i pos, Vector2i dir, Owner owner) const {
        return RunLength(IndexOf(pos + dir), StepOf(dir), PieceOf(owner));
    }

    /// Every run of the line is longer than the next, and no blocker stands beyond it.
    bool CanShove(Move move) const {
        const std::ptrdiff_t step = StepOf(move.dir);
        std::ptrdiff_t index = IndexOf(move.pos);
        if (cells[index + step] == Cell::Free) [[likely]] {
            return true;
        }
        for (int behind = std::numeric_limits<int>::max(); cells[index] >= Cell::Piece0;) {
            const int run = RunLength(index, step, cells[index]);
            if (run >= behind) {
                return false;
            }
            behind = run;
            index += run * step;
        }
        return cells[index] == Cell::Free;
    }

private:
    enum class Cell : std::uint8_t { Free, Blocked, Piece0, Piece1 };

    static Cell PieceOf(Owner owner) { return owner == Owner::Player0 ? Cell::Piece0 : Cell::Piece1; }
    std::ptrdiff_t StepOf(Vector2i dir) const { return dir.x + dir.y * width; }
    std::ptrdiff_t IndexOf(Vector2i pos) const { return StepOf(pos + Vector2i::one); }

    int RunLength(std::ptrdiff_t index, std::ptrdiff_t step, Cell piece) const {
        int length = 0;
        for (; cells[index] == piece; index += step) {
            ++length;
        }
        return length;
    }

    std::ptrdiff_t width;
    /// On the stack for a board of up to 16 by 16.
    boost::container::small_vector<Cell, std::size_t{18} * 18> cells;
};

} // namespace VornCore
