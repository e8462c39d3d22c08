/*
 * Lays out text with fake fonts of fixed metrics, so that line breaks, truncation, alignment,
 * kerning and caret stops can be worked out by hand. Most tests go through Lay, which parses the
 * markup and hands the runs to TextLayout::Make. Positions have y pointing up, so each further
 * line lies at a lower y. The last test follows a layout into a draw list and watches when glyphs
 * are rendered and when the atlas texture changes.
 */
#include "engine/graphics/TextLayout.h"

#include "support/FakeGlyphs.h"
#include "support/Matchers.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <map>

using namespace Engine;

namespace {

/// At size 10 and scale 1 each character is 5 points wide and each line 12 points high.
const TextStyle Style{.Size = 10};

/// The number of glyphs on each line, from the top.
std::vector<int> GlyphsPerLine(const TextLayout& layout) {
    // Sorted from the highest bottom edge down, which puts the top line first. Glyphs count as one
    // line when their bottoms are exactly equal. A line without glyphs leaves no entry.
    std::map<float, int, std::greater<>> lines;
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        ++lines[glyph.Quad.Min.y];
    }
    std::vector<int> counts;
    for (const auto& [bottom, count] : lines) {
        counts.push_back(count);
    }
    return counts;
}

std::vector<std::size_t> Offsets(const TextLayout& layout) {
    std::vector<std::size_t> offsets;
    for (const TextLayout::CaretStop& stop : layout.Carets) {
        offsets.push_back(stop.Offset);
    }
    return offsets;
}

TextLayout Lay(std::string_view text, const TextBox& box) {
    const auto runs = RichText::Parse(text, Style);
    return TextLayout::Make(runs, box);
}

class TextLayouts : public testing::Test {
protected:
    FakeFonts fonts;
};

} // namespace

// A width of 25 holds five characters, so twelve c's break into 5, 5 and 2. Spaces at a break add
// no width: "aaa  bbbb" measures 20. Empty lines, including the one after a final break, still add
// 12 to the height, which makes "a\n\nb<br>" 48 high.
TEST_F(TextLayouts, BreakLinesAtSpacesInsideOverlongWordsAndWhereTold) {
    struct Case {
        const char* Text;
        bool Wrap;
        std::vector<int> Lines;
        Vec2 Size;
    };
    const std::vector<Case> cases = {
        {"aaa bbb cccccccccccc", true, {3, 3, 5, 5, 2}, {25, 60}},
        {"aaa  bbbb", true, {3, 4}, {20, 24}},
        {"a\n\nb<br>", true, {1, 1}, {5, 48}},
        {"aaa bbb", false, {6}, {35, 12}},
    };
    for (const Case& each : cases) {
        const TextLayout layout = Lay(each.Text, {.Size = {25, 0}, .Wrap = each.Wrap, .Ellipsis = false});
        EXPECT_EQ(GlyphsPerLine(layout), each.Lines) << each.Text;
        EXPECT_THAT(layout.Size, IsNear(each.Size)) << each.Text;
        EXPECT_FALSE(layout.IsTruncated);
    }
}

// The ellipsis is a single glyph and needs room of its own: "Bartholomew" keeps four letters in a
// width of 25. When the height runs out, it goes on the last line that fits.
TEST_F(TextLayouts, EndWhatDoesNotFitInAnEllipsis) {
    struct Case {
        const char* Text;
        TextBox Box;
        std::vector<int> Lines;
    };
    const std::vector<Case> cases = {
        {"Bartholomew", {.Size = {25, 0}, .Wrap = false}, {5}},
        {"aaaa bbbb cc", {.Size = {25, 24}}, {4, 5}},
        {"aaa bbbb", {.Size = {25, 12}}, {4}},
        {"a\nb", {.Size = {0, 12}}, {2}},
    };
    for (const Case& each : cases) {
        const TextLayout layout = Lay(each.Text, each.Box);
        EXPECT_EQ(GlyphsPerLine(layout), each.Lines) << each.Text;
        EXPECT_TRUE(layout.IsTruncated) << each.Text;
        // A width of 0 sets no limit; the case that uses it ends as one letter and the ellipsis,
        // 10 points wide.
        EXPECT_LE(layout.Size.x, each.Box.Size.x > 0 ? each.Box.Size.x : 10) << each.Text;
    }
    // Text that fills the box exactly is not cut.
    EXPECT_FALSE(Lay("Anna", {.Size = {20, 12}}).IsTruncated);
}

TEST_F(TextLayouts, AlignLinesInTheBox) {
    const TextBox box{.Size = {50, 36}, .Horizontal = TextAlign::Center, .Vertical = TextAlign::End};
    const TextLayout centred = Lay("ab\nabcd", box);
    ASSERT_EQ(centred.Glyphs.size(), 6);
    // "ab" is 10 wide, leaving (50 - 10) / 2 on its left. The line break makes no glyph, so glyph
    // 2 is the first of "abcd", at (50 - 20) / 2.
    EXPECT_FLOAT_EQ(centred.Glyphs[0].Quad.Min.x, 20);
    EXPECT_FLOAT_EQ(centred.Glyphs[2].Quad.Min.x, 15);
    // Two lines of 12 at the bottom of 36: the first starts 12 down, its box glyph 1 point under the top.
    EXPECT_FLOAT_EQ(centred.Glyphs[0].Quad.Max().y, -13);

    const TextLayout right = Lay("ab", {.Size = {50, 0}, .Horizontal = TextAlign::End, .LineSpacing = 2});
    EXPECT_FLOAT_EQ(right.Glyphs[0].Quad.Min.x, 40);
    EXPECT_FLOAT_EQ(right.Size.y, 24);
}

TEST_F(TextLayouts, DrawGlyphsAtTheirPixelSizeForSharpnessAtEveryScale) {
    for (const float scale : {1.0f, 2.0f, 3.0f}) {
        const TextLayout layout = Lay("ab", {.Scale = scale});
        EXPECT_EQ(fonts.Glyphs->LastPixelSize, static_cast<int>(10 * scale));
        // The scale changes the resolution of the glyphs but not the layout, which stays in
        // points. Each quad times the scale matches its pixels in the atlas one to one.
        EXPECT_THAT(layout.Size, IsNear(Vec2(10, 12)));
        EXPECT_THAT(layout.Glyphs[1].Quad.Size * scale, IsNear(layout.Glyphs[1].Pixels.Size));
    }
}

TEST_F(TextLayouts, KernNeighboursOfOneFace) {
    const TextLayout kerned = Lay("AV", {});
    // The pair is drawn 1 point closer than the advance of 5. A bold V comes from another face, so
    // no kerning applies below.
    EXPECT_FLOAT_EQ(kerned.Glyphs[1].Quad.Min.x, 4);
    EXPECT_FLOAT_EQ(kerned.Size.x, 9);
    const TextLayout apart = Lay("A<b>V</b>", {});
    EXPECT_FLOAT_EQ(apart.Glyphs[1].Quad.Min.x, 5);
}

TEST_F(TextLayouts, StopTheCaretAtEveryCharacterBoundaryEvenInDamagedText) {
    const TextLayout layout = Lay("aé\xE2\x82x\xFF", {});
    // Offsets count bytes. The é takes bytes 1 and 2, the cut-short sequence 3 and 4 is one stop,
    // and the stray last byte is another; both damaged parts still get a glyph.
    EXPECT_EQ(Offsets(layout), (std::vector<std::size_t>{0, 1, 3, 5, 6, 7}));
    EXPECT_EQ(layout.Glyphs.size(), 5);
    EXPECT_FLOAT_EQ(layout.Carets.back().Position.x, 25);

    const TextLayout wrapped = Lay("ab cd\nef", {.Size = {10, 0}});
    EXPECT_EQ(Offsets(wrapped), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A caret's position is the bottom of its line: the second line runs from -12 to -24. The
    // space at the break keeps its own stop at offset 2.
    EXPECT_FLOAT_EQ(wrapped.Carets[3].Position.y, -24);
    EXPECT_FLOAT_EQ(wrapped.Carets[3].Height, 12);

    const TextLayout broken = Lay("abcd", {.Size = {10, 0}});
    EXPECT_EQ(Offsets(broken), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    // Offset 2 is both the end of the first line and the start of the second. It gets one stop, on
    // the second line.
    EXPECT_FLOAT_EQ(broken.Carets[2].Position.x, 0);

    // Built by hand because parsing empty text gives no runs, and the caret needs a style to take
    // its height from.
    const std::vector<TextRun> empty{{.Text = "", .Style = Style}};
    const TextLayout nothing = TextLayout::Make(empty, {});
    ASSERT_EQ(nothing.Carets.size(), 1);
    EXPECT_FLOAT_EQ(nothing.Carets[0].Height, 12);
}

TEST_F(TextLayouts, DrawGlyphsThroughTheGivenPlacementFromOneAtlas) {
    const TextLayout layout = Lay("ab", {});
    DrawList list;
    // The matrix is written column by column: a scale of 2, then a move by (100, 200).
    const glm::mat3 toPixels = glm::mat3(2, 0, 0, 0, 2, 0, 100, 200, 1);
    layout.AddTo(list, toPixels, {1, 1, 1, 0.5f});
    ASSERT_EQ(list.Commands().size(), 1);
    ASSERT_EQ(list.Vertices().size(), 8);
    const Rect& quad = layout.Glyphs[1].Quad;
    // Each glyph adds four vertices, so vertex 4 is the first corner of the second glyph.
    EXPECT_THAT(list.Vertices()[4].Position, IsNear(Vec2(100, 200) + quad.Min * 2.0f));
    EXPECT_EQ(list.Vertices()[4].Color, 0x80808080);
    for (const DrawVertex& vertex : list.Vertices()) {
        EXPECT_TRUE(vertex.Uv.x >= 0 && vertex.Uv.x <= 1 && vertex.Uv.y >= 0 && vertex.Uv.y <= 1);
    }

    const int rendered = fonts.Glyphs->Rendered;
    const TextLayout again = Lay("ba", {});
    // Both characters are already in the atlas, so nothing is rendered again and the texture stays
    // the same.
    EXPECT_EQ(fonts.Glyphs->Rendered, rendered);
    DrawList second;
    again.AddTo(second, toPixels);
    EXPECT_EQ(second.Commands()[0].Texture, list.Commands()[0].Texture);

    Lay("c", {}).AddTo(second, toPixels);
    // A character not seen before changes the atlas, and the new command gets a different texture
    // from the one the earlier list holds.
    EXPECT_NE(second.Commands().back().Texture, list.Commands()[0].Texture);
}
