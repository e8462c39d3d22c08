#pragma once

#include <string>

namespace Tovaro {

/// The game title that a backend serves.
struct Game {
    std::string Id;
    std::string Name;

    std::string ToString() const;
};

} // namespace Tovaro
