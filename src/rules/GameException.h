#pragma once

#include <stdexcept>

namespace VornCore {

/// Coordinates that lie outside the board.
struct GameException : std::runtime_error {
    using runtime_error::runtime_error;
};

} // namespace VornCore
