#pragma once

#include "rules/Move.h"

#include <boost/container/small_vector.hpp>

namespace VornCore {

/// Holds every move of a side with up to 16 pieces on the stack.
using MoveList = boost::container::small_vector<Move, 16 * allDirections.size()>;

} // namespace VornCore
