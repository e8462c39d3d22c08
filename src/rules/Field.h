#pragma once

#include "rules/Vector2i.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <string>

namespace VornCore {

/// `Empty` is a hole: there is nothing to stand on.
enum class FieldType { Empty, Normal, FinishPlayer0, FinishPlayer1, Blocker };
BOOST_DESCRIBE_ENUM(FieldType, Empty, Normal, FinishPlayer0, FinishPlayer1, Blocker)

/// One square of the board.
struct Field {
    FieldType type = FieldType::Empty;
    Vector2i pos;
    /// King steps to each side's nearest finish square, or -1 without one. See `GameState::PrepareGoalDistances`.
    int goalDistPlayer0 = 0;
    int goalDistPlayer1 = 0;

    /// A square is its own neighbour.
    bool IsNeighbourOf(const Field& other) const;
    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Field, (), (type, pos, goalDistPlayer0, goalDistPlayer1))

} // namespace VornCore
