#pragma once

#include <boost/describe/enum.hpp>

#include <stdexcept>
#include <string>

namespace Tovaro {

enum class ErrorType {
    /// The server no longer accepts the session.
    INVALID_SESSION,
    UNKNOWN,
};
BOOST_DESCRIBE_ENUM(ErrorType, INVALID_SESSION, UNKNOWN)

/// An operation that the backend's server does not offer.
struct NotImplementedError : std::logic_error {
    using logic_error::logic_error;
};

/// The last failure that a backend recorded.
struct Error {
    ErrorType Type = ErrorType::INVALID_SESSION;
    std::string Text;

    std::string ToString() const;
};

} // namespace Tovaro
