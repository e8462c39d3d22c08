#pragma once

#include <boost/describe/enum.hpp>

#include <string>

namespace Tovaro {

struct Friend {
    enum class StateType {
        IS_FRIEND,
        /// The signed-in player asked, and the other side has not answered.
        HAS_NOT_CONFIRMED,
        /// The other side asked, and waits for the signed-in player.
        IS_WAITING_FOR_CONFIRMATION,
        IS_BLOCKED,
    };
    BOOST_DESCRIBE_NESTED_ENUM(StateType, IS_FRIEND, HAS_NOT_CONFIRMED, IS_WAITING_FOR_CONFIRMATION, IS_BLOCKED)

    /// The friend's player id.
    std::string Id;
    std::string Name;
    StateType State = StateType::IS_FRIEND;

    std::string ToString() const;
};

} // namespace Tovaro
