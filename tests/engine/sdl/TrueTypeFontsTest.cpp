/*
 * Tests glyph rendering, metrics, kerning and fallback against real fonts. The fixture opens three
 * families, which have to be installed where the tests run, and the tests render single characters
 * to compare their bitmaps and measurements. A family that can't be found has to be reported by
 * name.
 */
#include "engine/sdl/TrueTypeFonts.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::HasSubstr;

namespace {

class Fonts : public testing::Test {
protected:
    /// Whether any pixel is more than barely grey, and every pixel white.
    static bool IsWhiteInk(const Image& image) {
        bool hasInk = false;
        // Each pixel takes four bytes with alpha last. Transparent pixels must be white too, and
        // an image without pixels gives false because no ink was found.
        for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
            hasInk = hasInk || image.Pixels[i + 3] > 128;
            if (image.Pixels[i] != 255 || image.Pixels[i + 1] != 255 || image.Pixels[i + 2] != 255) {
                return false;
            }
        }
        return hasInk;
    }

    Sdl::TrueTypeFonts fonts{{"Lato", "DejaVu Sans", "WenQuanYi Micro Hei"}};
};

} // namespace

TEST_F(Fonts, DrawGlyphsWhiteWhereThePenPutsThem) {
    const FontMetrics metrics = fonts.Metrics(FontWeight::Regular, 40);
    EXPECT_GT(metrics.Ascent, 25);
    EXPECT_GT(metrics.Descent, 5);
    EXPECT_GE(metrics.LineHeight, metrics.Ascent + metrics.Descent - 1);

    const GlyphBitmap capital = fonts.Render(U'H', FontWeight::Regular, 40);
    EXPECT_TRUE(IsWhiteInk(capital.Pixels));
    // The ink stands on the baseline and reaches up to the cap height.
    EXPECT_EQ(capital.BearingY, capital.Pixels.Height);
    EXPECT_GT(capital.BearingX, 0);
    EXPECT_GT(capital.Advance, capital.Pixels.Width);

    const GlyphBitmap descender = fonts.Render(U'j', FontWeight::Regular, 40);
    // BearingY is the height of the bitmap's top above the baseline, so a value below the bitmap's
    // height means that the tail of the j hangs under the line.
    EXPECT_LT(descender.BearingY, descender.Pixels.Height);
    EXPECT_NE(fonts.Render(U'H', FontWeight::Bold, 40).Pixels, capital.Pixels);

    const GlyphBitmap space = fonts.Render(U' ', FontWeight::Regular, 40);
    EXPECT_TRUE(space.Pixels.IsEmpty());
    EXPECT_GT(space.Advance, 0);

    EXPECT_LT(fonts.Kerning(U'A', U'V', FontWeight::Regular, 40), 0);
}

TEST_F(Fonts, FallBackGlyphByGlyph) {
    // An unknown character is drawn as this one. Comparing with it tells a real fallback glyph
    // from a missing one, since the replacement may be white ink as well.
    const GlyphBitmap replacement = fonts.Render(U'\uFFFD', FontWeight::Regular, 20);
    for (const char32_t character : {U'\u2654', U'\u4E2D'}) {
        const GlyphBitmap glyph = fonts.Render(character, FontWeight::Regular, 20);
        EXPECT_TRUE(IsWhiteInk(glyph.Pixels)) << static_cast<int>(character);
        EXPECT_NE(glyph.Pixels, replacement.Pixels) << static_cast<int>(character);
    }
    EXPECT_EQ(fonts.Render(U'\U0010FFFD', FontWeight::Regular, 20).Pixels, replacement.Pixels);
    EXPECT_EQ(fonts.Kerning(U'A', U'\u4E2D', FontWeight::Regular, 20), 0);
}

TEST(FontFamilies, ThatAreNotInstalledAreNamed) {
    try {
        Sdl::TrueTypeFonts({"Lato", "No Such Family"});
        // Reached only if the constructor didn't throw.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"No Such Family\""));
    }
}
