#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Font.h"

#include <glm/mat3x3.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Detail {
class GlyphAtlas;
}

struct TextStyle {
    /// In points.
    float Size = 16;
    Engine::Color Color = Colors::White;
    FontWeight Weight = FontWeight::Regular;

    bool operator==(const TextStyle&) const = default;
};

/// A piece of text in one style. A line feed in it breaks the line.
struct TextRun {
    std::string Text;
    TextStyle Style;

    bool operator==(const TextRun&) const = default;
};

namespace RichText {

/// Reads the tags <b>, <color=#rrggbb> (or #rgb, #rrggbbaa, or a name: white, black, grey, red, green, blue,
/// yellow), <size=N> (points) or <size=N%> (of the size around it), and their closing tags over `base`; a tag's value
/// may stand in double quotes. "\n" and <br> break lines. A tag that is not one of these, or that does not close,
/// stays as text. "&lt;" and "&amp;" stand for "<" and "&".
std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);

/// `text` written so that `Parse` shows it as it stands: for a name or a line that players wrote inside rich text.
std::string Escape(std::string_view text);

/// What a colour tag's name stands for from now on, such as a game's own shade of "green".
void NameColor(std::string name, Color color);

/// The text as it stands, tags and all: for names and anything else that players wrote.
std::vector<TextRun> Literal(std::string_view text, const TextStyle& base);

} // namespace RichText

enum class TextAlign { Start, Center, End };

struct TextBox {
    /// In points; 0 leaves that direction unbounded.
    Vec2 Size{0};
    TextAlign Horizontal = TextAlign::Start;
    TextAlign Vertical = TextAlign::Start;
    /// Break lines between words, or inside a word too long for a line.
    bool Wrap = true;
    /// Lines that do not fit are cut, the last one kept ending in "…".
    bool Ellipsis = true;
    /// Times the font's line height.
    float LineSpacing = 1;
    /// Pixels per point, so that glyphs are drawn sharp at the size they are shown.
    float Scale = 1;

    bool operator==(const TextBox&) const = default;
};

/// One glyph placed in points, with the y axis up, from the top left of the box.
struct PlacedGlyph {
    /// Bottom left and size of the quad, in points.
    Rect Quad;
    /// In pixels of the glyph atlas, from its top left.
    Rect Pixels;
    Engine::Color Color;
};

/// Text laid out in a box: glyph quads ready to draw, and what the box and the caret need to know.
struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;
    /// What the lines really take, in points.
    Vec2 Size{0};
    /// True when something was cut.
    bool IsTruncated = false;
    /// For each byte offset where a caret may stand, its place: the bottom of the line and its height, in points.
    struct CaretStop {
        std::size_t Offset = 0;
        Vec2 Position{0};
        float Height = 0;
    };
    /// In the order of the text; offsets index the runs' texts one after another. Characters that were cut have none.
    std::vector<CaretStop> Carets;
    /// Holds the glyphs' pixels. Its texture is made when drawn, so lay out the frame's text before drawing any.
    std::shared_ptr<Detail::GlyphAtlas> Atlas;

    /// Lays the runs out with the installed glyph source.
    static TextLayout Make(std::span<const TextRun> runs, const TextBox& box);

    /// Adds the glyphs to `list`. `toPixels` takes a point of the box, from its top left with y up, to the screen in
    /// pixels; each glyph's colour is multiplied by `tint`.
    void AddTo(DrawList& list, const glm::mat3& toPixels, Color tint = Colors::White) const;
};

} // namespace Engine
