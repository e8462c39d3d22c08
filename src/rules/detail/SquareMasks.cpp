/*
 * Turns a board's squares into 64-bit masks, so that `Step` can move a whole set with one AND and
 * one shift. One pass gathers blockers, finishes and the first column; the other edges and the
 * directions follow from these.
 */
#include "rules/detail/SquareMasks.h"

namespace VornCore {

SquareMasks SquareMasks::Measure(std::span<const Field> squares, Vector2i size) {
    SquareMasks masks{.size = size};
    std::uint64_t firstColumn = 0;
    for (std::size_t index = 0; index < squares.size(); ++index) {
        const std::uint64_t bit = std::uint64_t{1} << index;
        const FieldType type = squares[index].type;
        masks.blockers |= type == FieldType::Blocker ? bit : 0;
        masks.finishes[0] |= type == FieldType::FinishPlayer0 ? bit : 0;
        masks.finishes[1] |= type == FieldType::FinishPlayer1 ? bit : 0;
        firstColumn |= index % size.x == 0 ? bit : 0;
    }
    // A board of 64 squares is set apart because shifting a 64-bit value by 64 is undefined; so is
    // a row of 64 below.
    const std::uint64_t all =
        squares.size() == MaxSquares ? ~std::uint64_t{0} : (std::uint64_t{1} << squares.size()) - 1;
    const std::uint64_t bottomRow = size.x == MaxSquares ? all : (std::uint64_t{1} << size.x) - 1;
    const std::uint64_t lastColumn = firstColumn << (size.x - 1);
    const std::uint64_t topRow = bottomRow << (size.x * (size.y - 1));
    // The squares on the side of the board that a step leaves by.
    const auto rim = [](int step, std::uint64_t low, std::uint64_t high) {
        return step > 0 ? high : step < 0 ? low : 0;
    };
    // On a board 3 wide and 2 high, a step of (1, 0) loses the last column, bits 2 and 5:
    // `staysOn` is 63 - 36 = 27, and the shift is 1.
    for (std::size_t dir = 0; dir < allDirections.size(); ++dir) {
        const Vector2i step = allDirections[dir];
        masks.staysOn[dir] = all & ~rim(step.x, firstColumn, lastColumn) & ~rim(step.y, bottomRow, topRow);
        // A direction that always leaves the board moves nothing, however wide the board.
        masks.shifts[dir] = masks.staysOn[dir] == 0 ? 0 : step.x + step.y * size.x;
    }
    return masks;
}

} // namespace VornCore
