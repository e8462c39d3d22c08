/*
 * Formats a friend as text, with the state written by name.
 */
#include "backend/Friend.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

namespace Tovaro {

std::string Friend::ToString() const {
    return fmt::format("[Friend Id={} Name={} State={}]", Id, Name, TextForms::Name(State));
}

} // namespace Tovaro
