#pragma once

#include "backend/Player.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Tovaro {

/// The signed-in account. Whether its id equals its player's depends on the backend.
struct User {
    std::string Id;
    std::string Name;
    Tovaro::Player Player;

    std::string PlayerId() const { return Player.Id.value_or(""); }
    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(User, (), (Id, Name, Player))

struct Session {
    /// The session id or token of the backend that made it.
    std::string Id;
    User Me;

    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(Session, (), (Id, Me))

} // namespace Tovaro
