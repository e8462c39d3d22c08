/*
 * Converts tutorial positions to board squares and formats positions and arrows as one-line texts.
 */
#include "config/TutorialPositions.h"

#include "engine/core/Errors.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace Tutorial {
namespace {

int ToCoordinate(double value) {
    // Checked before the cast, since converting a double that does not fit an `int` is undefined.
    // NaN fails the comparison and so throws too.
    if (std::abs(value) <= std::numeric_limits<int>::max()) {
        // Rounds down rather than towards zero: 2.7 gives 2, but -0.5 gives -1, not 0.
        return static_cast<int>(std::floor(value));
    }
    throw Engine::ArgumentOutOfRangeError(fmt::format("{} is not a board coordinate", value));
}

} // namespace

Vector2i Pos::ToV2i() const {
    return {ToCoordinate(x), ToCoordinate(y)};
}

std::string Pos::ToString() const {
    return fmt::format("{{ x: {} y: {}: z {} }}", x, y, z);
}

std::string ObjPos::ToString() const {
    return fmt::format("{{ obj: {} offset: {} }}", obj, offset ? offset->ToString() : "");
}

std::string Arrow::ToString() const {
    return fmt::format("{{ from: {} to: {} }}", from.ToString(), to.ToString());
}

} // namespace Tutorial
