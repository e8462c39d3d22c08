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

    /// The error of a refused request, for every backend alike. Only a request made with a session and refused as
    /// unauthorised is INVALID_SESSION: a log-in or sign-up refused as unauthorised, such as by a wrong password, is
    /// the form's own error and UNKNOWN, as is every other failure.
    static Error OfRequest(bool madeWithSession, bool isUnauthorised, std::string text);

    std::string ToString() const;
};

} // namespace Tovaro
