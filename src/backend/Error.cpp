/*
 * Sorts a failed request into one of two error types, and formats an error as text with its type
 * written by name.
 */
#include "backend/Error.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

#include <utility>

namespace Tovaro {

Error Error::OfRequest(bool madeWithSession, bool isUnauthorised, std::string text) {
    return {.Type = madeWithSession && isUnauthorised ? ErrorType::INVALID_SESSION : ErrorType::UNKNOWN,
            .Text = std::move(text)};
}

std::string Error::ToString() const {
    return fmt::format("[Error Type={} Text={}]", TextForms::Name(Type), Text);
}

} // namespace Tovaro
