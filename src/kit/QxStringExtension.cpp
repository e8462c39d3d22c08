/*
 * Counts overlapping matches in a text and hashes a text, neither keeping any state between calls.
 */
#include "kit/QxStringExtension.h"

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"

namespace QxStringExtension {

int CountSubstring(std::string_view s, std::string_view sub) {
    if (sub.empty()) {
        throw Engine::ArgumentError("an empty text cannot be counted");
    }
    int count = 0;
    // Resuming one past the last match is what finds overlaps: "aa" matches "aaa" at 0 and again
    // at 1.
    for (std::size_t at = s.find(sub); at != std::string_view::npos; at = s.find(sub, at + 1)) {
        ++count;
    }
    return count;
}

std::uint64_t CalculateHashKnuth(std::string_view read) {
    std::uint64_t hash = 3074457345618258791;
    for (const char16_t unit : Engine::Utf8::ToUtf16(read)) {
        // Overflow wraps modulo 2^64, as unsigned arithmetic guarantees. Adding after the
        // multiplication instead would change the values.
        hash = (hash + unit) * 3074457345618258799;
    }
    return hash;
}

} // namespace QxStringExtension
