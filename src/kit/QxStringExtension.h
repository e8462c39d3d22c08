#pragma once

#include <cstdint>
#include <string_view>

namespace QxStringExtension {

/// Overlapping occurrences count: "aaa" holds "aa" twice. An empty `sub` is an `ArgumentError`.
int CountSubstring(std::string_view s, std::string_view sub);

/// A hash of the text's UTF-16 units. Cached files are named after it, so its values must never change.
std::uint64_t CalculateHashKnuth(std::string_view read);

} // namespace QxStringExtension
