/*
 * Formats a player as text; unset fields print like empty ones.
 */
#include "backend/Player.h"

#include <fmt/core.h>

namespace Tovaro {

std::string Player::ToString() const {
    return fmt::format("[Player Id={} Name={}]", Id.value_or(""), Name.value_or(""));
}

} // namespace Tovaro
