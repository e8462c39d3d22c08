#pragma once

#include <boost/describe/enum.hpp>

#include <string>

namespace Tovaro {

enum class ErrorType {
    /// The server no longer accepts the session.
    INVALID_SESSION,
    UNKNOWN,
};
BOOST_DESCRIBE_ENUM(ErrorType, INVALID_SESSION, UNKNOWN)

/// The last failure that a backend recorded.
struct Error {
    ErrorType Type = ErrorType::INVALID_SESSION;
    std::string Text;

    std::string ToString() const;
};

} // namespace Tovaro
