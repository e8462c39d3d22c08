#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// The type's full name as it is written in the source.
std::string TypeName(const std::type_info& type);

} // namespace Engine
