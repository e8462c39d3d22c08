/*
 * Tells whether two squares touch, diagonals included, and describes a square as text.
 */
#include "rules/Field.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

#include <cstdlib>

namespace VornCore {

bool Field::IsNeighbourOf(const Field& other) const {
    // Columns 3 and 4 are close, 3 and 5 are not; both axes must pass.
    const auto isClose = [](long long a, long long b) { return std::abs(a - b) < 2; };
    return isClose(pos.x, other.pos.x) && isClose(pos.y, other.pos.y);
}

std::string Field::ToString() const {
    return fmt::format("[pos {} type {} 0:{} 1:{}]", pos.ToString(), TextForms::Name(type), goalDistPlayer0,
                       goalDistPlayer1);
}

} // namespace VornCore
