#pragma once

#include <span>
#include <string>
#include <string_view>

/// Lookups in a command line. Arguments are compared exactly.
namespace QxCommandLineHelper {

bool HasParameter(std::span<const std::string> args, std::string_view param);

/// The argument after the first `param`, whatever it looks like; the default when there is none.
std::string GetParameterValue(std::span<const std::string> args, std::string_view param, std::string_view defaultValue);

} // namespace QxCommandLineHelper
