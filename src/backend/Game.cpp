/*
 * Formats a game title as text from its two fields.
 */
#include "backend/Game.h"

#include <fmt/core.h>

namespace Tovaro {

std::string Game::ToString() const {
    return fmt::format("[Game Id={} Name={}]", Id, Name);
}

} // namespace Tovaro
