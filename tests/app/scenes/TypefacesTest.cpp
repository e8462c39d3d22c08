#include "app/theme/Typefaces.h"

#include "engine/sdl/TrueTypeFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::FontWeight;

/// Whether some pixel has ink.
bool HasInk(const Engine::Image& image) {
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) {
        if (image.Pixels[i] > 128) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(Typefaces, DrawEveryCharacterThatPlayersTypeFromARealFont) {
    Engine::Sdl::TrueTypeFonts fonts(Theme::FontFamilies);
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const Engine::GlyphBitmap replacement = fonts.Render(U'\uFFFD', weight, 24);
        // Emoji of each block, the symbols of a chat, and the letters of a few scripts.
        for (const char32_t character : std::u32string(U"🎉👍😀😂🙏🔥💪🚀🤔🥳❤☺✌☀★✓✔♥⚽€£→…“”ßçñøåœЖλ中あ한")) {
            const Engine::GlyphBitmap glyph = fonts.Render(character, weight, 24);
            EXPECT_TRUE(HasInk(glyph.Pixels)) << "U+" << std::hex << static_cast<int>(character);
            EXPECT_NE(glyph.Pixels, replacement.Pixels) << "U+" << std::hex << static_cast<int>(character);
        }
        // Emoji in their own colours, as large as the text around them.
        const Engine::GlyphBitmap party = fonts.Render(U'🎉', weight, 24);
        EXPECT_TRUE(party.IsColour);
        EXPECT_FALSE(fonts.Render(U'A', weight, 24).IsColour);
        EXPECT_GT(party.Pixels.Height, 16);
        EXPECT_LT(party.Pixels.Height, 32);
        EXPECT_NEAR(party.Advance, 24 * 1.2, 24 * 0.3);

        // What joins emoji or picks their style shows nothing of its own, and takes no room.
        for (const char32_t character : {U'\uFE0F', U'\u200D', U'\u200B', U'\U000E0067'}) {
            const Engine::GlyphBitmap glyph = fonts.Render(character, weight, 24);
            EXPECT_TRUE(glyph.Pixels.IsEmpty()) << "U+" << std::hex << static_cast<int>(character);
            EXPECT_EQ(glyph.Advance, 0) << "U+" << std::hex << static_cast<int>(character);
        }
    }
}
