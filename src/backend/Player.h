#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

namespace Tovaro {

/// One side of a match. Stored texts and the rules tell an unset text from an empty one.
struct Player {
    std::optional<std::string> Id;
    std::optional<std::string> Name;

    /// False when the id is unset or empty.
    bool HasId() const { return Id && !Id->empty(); }

    std::string ToString() const;
    bool operator==(const Player&) const = default;
};
BOOST_DESCRIBE_STRUCT(Player, (), (Id, Name))

} // namespace Tovaro
