/*
 * Decodes UTF-8 one code point at a time; conversion and trimming both go through `TakeCodePoint`.
 * Each call consumes at least one byte, so their loops end even on damaged text.
 */
#include "engine/core/Utf8.h"

#include "engine/core/Errors.h"

namespace Engine::Utf8 {

char32_t TakeCodePoint(std::string_view& text) {
    if (text.empty()) {
        throw ArgumentError("an empty text has no code point");
    }
    const unsigned char lead = text.front();
    text.remove_prefix(1);
    if (lead < 0x80) {
        return lead;
    }
    // Below 0xC2 lie stray continuation bytes and leads of overlong pairs; above 0xF4 everything
    // would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        return Replacement;
    }

    // A narrower range for the second byte rules out overlong forms, surrogates and values past U+10FFFF.
    int lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    int highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // Keeps the lead's payload bits. For E2 82 AC the mask is 0x0F, leaving 2; the next bytes make
    // it 0x82, then 0x20AC.
    char32_t codePoint = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        // At the end of the text the zero falls below `lowest`, so a sequence cut short reads as
        // `Replacement`.
        const unsigned char byte = text.empty() ? '\0' : text.front();
        if (byte < lowest || byte > highest) {
            // The offending byte stays in `text` and is read as the next lead: E2 followed by "A"
            // gives `Replacement`, then "A".
            return Replacement;
        }
        text.remove_prefix(1);
        codePoint = (codePoint << 6) | (byte & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return codePoint;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    while (!text.empty()) {
        const char32_t codePoint = TakeCodePoint(text);
        if (codePoint < 0x10000) {
            units += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D; the low ten bits, 0x200,
            // give DE00.
            units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

bool IsWhiteSpace(char32_t codePoint) {
    constexpr std::u32string_view Singles = U" \x85\xA0\x1680\x2028\x2029\x202F\x205F\x3000";
    return (codePoint >= '\t' && codePoint <= '\r') || (codePoint >= 0x2000 && codePoint <= 0x200A) ||
           Singles.find(codePoint) != std::u32string_view::npos;
}

std::string_view Trim(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && IsWhiteSpace(TakeCodePoint(rest))) {
        text = rest;
    }
    // `rest` already starts behind the first character kept. For " a b " the count is 3 after "a"
    // and 1 after "b", so one byte is cut. If all is white space, both views are empty and the
    // count is 0.
    std::size_t trailing = rest.size();
    while (!rest.empty()) {
        if (!IsWhiteSpace(TakeCodePoint(rest))) {
            trailing = rest.size();
        }
    }
    text.remove_suffix(trailing);
    return text;
}

} // namespace Engine::Utf8
