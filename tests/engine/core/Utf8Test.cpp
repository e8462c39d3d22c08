#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Utf8, DecodesWellFormedTextAndReplacesTheRest) {
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"aé€😀\U0010FFFF", u"aé€😀\U0010FFFF"},
        {"\x80z", u"\uFFFDz"},
        {"\xE2\x82z", u"\uFFFDz"},                         // cut short
        {"z\xF0\x9F\x98", u"z\uFFFD"},                     // cut short by the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past the last code point
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(Utf8::ToUtf16(text), units);
    }
}

TEST(Utf8, TrimsUnicodeWhiteSpaceButNoPartOfALetter) {
    EXPECT_EQ(Utf8::Trim("\u00A0\t a b\r\n\u3000"), "a b");
    EXPECT_EQ(Utf8::Trim(" \u2003 "), "");
    EXPECT_EQ(Utf8::Trim(""), "");
    EXPECT_EQ(Utf8::Trim("à "), "à"); // ends in the byte A0
}
