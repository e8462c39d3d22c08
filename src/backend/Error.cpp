#include "backend/Error.h"

#include "backend/TextForms.h"

#include <fmt/core.h>

namespace Tovaro {

std::string Error::ToString() const {
    return fmt::format("[Error Type={} Text={}]", TextForms::Name(Type), Text);
}

} // namespace Tovaro
