/*
 * Finds arguments by a linear search for the first exact match.
 */
#include "kit/QxCommandLineHelper.h"

#include <algorithm>

namespace QxCommandLineHelper {

bool HasParameter(std::span<const std::string> args, std::string_view param) {
    return std::ranges::find(args, param) != args.end();
}

std::string GetParameterValue(std::span<const std::string> args, std::string_view param,
                              std::string_view defaultValue) {
    const auto found = std::ranges::find(args, param);
    // A param in last place leaves a distance of 1, an absent one 0, and both give the default.
    return args.end() - found > 1 ? found[1] : std::string(defaultValue);
}

} // namespace QxCommandLineHelper
