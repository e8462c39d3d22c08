#pragma once

#include <string>
#include <string_view>

/// Reading UTF-8 text that may be damaged: whatever is not well-formed reads as `Replacement`.
namespace Engine::Utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

/// Removes the first code point from `text` and returns it. An empty text is an `ArgumentError`.
char32_t TakeCodePoint(std::string_view& text);

/// For lengths and hashes that count UTF-16 units.
std::u16string ToUtf16(std::string_view text);

/// Unicode's White_Space property.
bool IsWhiteSpace(char32_t codePoint);

/// The part of `text` between its leading and trailing white space.
std::string_view Trim(std::string_view text);

} // namespace Engine::Utf8
