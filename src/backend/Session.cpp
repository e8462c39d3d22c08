/*
 * Formats a session as text that nests its user, and within that the player.
 */
#include "backend/Session.h"

#include <fmt/core.h>

namespace Tovaro {

std::string User::ToString() const {
    return fmt::format("[User Id={} Name={} Player={}]", Id, Name, Player.ToString());
}

std::string Session::ToString() const {
    return fmt::format("[Session Id={} Me={}]", Id, Me.ToString());
}

} // namespace Tovaro
