#include "engine/graphics/TextLayout.h"

#include "engine/core/Utf8.h"
#include "engine/graphics/detail/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using Detail::GlyphAtlas;

constexpr char32_t Ellipsis = 0x2026;
/// Allows for the rounding of widths that add up to exactly the box.
constexpr float Slack = 1e-3f;

/// One character of the text, measured in points.
struct Character {
    std::size_t Offset = 0;
    std::size_t Run = 0;
    char32_t Code = 0;
    const GlyphAtlas::Glyph* Glyph = nullptr;
    float Advance = 0;
    /// Towards the character before, when both are of one face and size.
    float Kerning = 0;
    bool IsLineFeed = false;
    bool IsSpace = false;
};

/// Characters [First, End) of the text, and whether the last is followed by an ellipsis.
struct Line {
    std::size_t First = 0;
    std::size_t End = 0;
    /// The run whose style sets the height of a line without characters.
    std::size_t Run = 0;
    float Width = 0;
    float Ascent = 0;
    float Descent = 0;
    float Height = 0;
    bool HasEllipsis = false;
};

/// A space that a line may break at; the non-breaking ones are not.
bool IsBreakingSpace(char32_t code) {
    return code != '\n' && code != 0xA0 && code != 0x2007 && code != 0x202F && Utf8::IsWhiteSpace(code);
}

int PixelSize(const TextStyle& style, float scale) {
    return std::max(1, static_cast<int>(std::lround(style.Size * scale)));
}

class Typesetter {
public:
    Typesetter(std::span<const TextRun> runs, const TextBox& box, std::shared_ptr<GlyphAtlas> atlas)
        : runs(runs), box(box), scale(box.Scale > 0 ? box.Scale : 1), atlas(std::move(atlas)) {}

    /// False when the atlas ran out of room, and the layout must start again on a new one.
    bool Measure() {
        std::size_t offset = 0;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            std::string_view rest = runs[run].Text;
            while (!rest.empty()) {
                const std::size_t length = rest.size();
                Character character{.Offset = offset, .Run = run, .Code = Utf8::TakeCodePoint(rest)};
                offset += length - rest.size();
                if (!Place(character)) {
                    return false;
                }
                characters.push_back(character);
            }
        }
        textEnd = offset;
        return true;
    }

    TextLayout Lay() {
        BreakLines();
        Fit();
        return Emit();
    }

private:
    bool Place(Character& character) {
        const TextStyle& style = runs[character.Run].Style;
        const int pixels = PixelSize(style, scale);
        character.IsLineFeed = character.Code == '\n';
        character.IsSpace = IsBreakingSpace(character.Code);
        if (character.IsLineFeed || (!character.IsSpace && (character.Code < 0x20 || character.Code == 0x7F))) {
            return true;
        }
        const char32_t drawn = character.Code == '\t' ? U' ' : character.Code;
        character.Glyph = atlas->Find(drawn, style.Weight, pixels);
        if (character.Glyph == nullptr) {
            return false;
        }
        character.Advance = character.Glyph->Advance / scale;
        if (!characters.empty()) {
            const Character& before = characters.back();
            const TextStyle& beforeStyle = runs[before.Run].Style;
            if (before.Glyph != nullptr && beforeStyle.Weight == style.Weight &&
                PixelSize(beforeStyle, scale) == pixels) {
                character.Kerning = atlas->Kerning(before.Code, character.Code, style.Weight, pixels) / scale;
            }
        }
        return true;
    }

    /// Greedy: a line takes words while they fit, breaks at the last space before the word that does not, and
    /// inside a word that fills a line by itself.
    void BreakLines() {
        const bool wraps = box.Wrap && box.Size.x > 0;
        std::size_t first = 0;
        bool isAnother = true;
        while (isAnother) {
            Line line{.First = first, .End = characters.size()};
            std::size_t next = characters.size();
            std::size_t lastSpace = characters.size();
            float pen = 0;
            for (std::size_t i = first; i < characters.size(); ++i) {
                const Character& character = characters[i];
                if (character.IsLineFeed) {
                    line.End = i;
                    next = i + 1;
                    break;
                }
                const float right = pen + (i > first ? character.Kerning : 0) + character.Advance;
                if (wraps && !character.IsSpace && i > first && right > box.Size.x + Slack) {
                    line.End = lastSpace < characters.size() ? lastSpace : i;
                    next = lastSpace < characters.size() ? lastSpace + 1 : i;
                    break;
                }
                if (character.IsSpace) {
                    lastSpace = i;
                }
                pen = right;
            }
            isAnother = next < characters.size() || (next == characters.size() && line.End < characters.size());
            line.Run = line.First < characters.size() ? characters[line.First].Run : runs.empty() ? 0 : runs.size() - 1;
            MeasureLine(line);
            lines.push_back(line);
            first = next;
        }
    }

    void MeasureLine(Line& line) {
        line.Width = WidthOf(line.First, line.End);
        const auto take = [&](std::size_t run) {
            const TextStyle& style = runs[run].Style;
            const FontMetrics& metrics = atlas->Metrics(style.Weight, PixelSize(style, scale));
            line.Ascent = std::max(line.Ascent, metrics.Ascent / scale);
            line.Descent = std::max(line.Descent, metrics.Descent / scale);
            line.Height = std::max(line.Height, metrics.LineHeight / scale * box.LineSpacing);
        };
        if (runs.empty()) {
            return;
        }
        take(line.Run);
        for (std::size_t i = line.First; i < line.End; ++i) {
            take(characters[i].Run);
        }
    }

    /// Without the spaces at its end.
    float WidthOf(std::size_t first, std::size_t end) const {
        while (end > first && characters[end - 1].IsSpace) {
            --end;
        }
        float width = 0;
        for (std::size_t i = first; i < end; ++i) {
            width += (i > first ? characters[i].Kerning : 0) + characters[i].Advance;
        }
        return width;
    }

    /// Drops the lines below the box, and ends with "…" each line that is too long and the last one kept.
    void Fit() {
        if (!box.Ellipsis) {
            return;
        }
        if (box.Size.y > 0) {
            float height = 0;
            std::size_t kept = 0;
            while (kept < lines.size() && (kept == 0 || height + lines[kept].Height <= box.Size.y + Slack)) {
                height += lines[kept++].Height;
            }
            if (kept < lines.size()) {
                lines.resize(kept);
                lines.back().HasEllipsis = true;
            }
        }
        for (Line& line : lines) {
            line.HasEllipsis = line.HasEllipsis || (box.Size.x > 0 && line.Width > box.Size.x + Slack);
            if (line.HasEllipsis) {
                Shorten(line);
            }
        }
    }

    /// Keeps the longest start of the line that ends in something other than a space and leaves room for "…".
    void Shorten(Line& line) {
        const std::size_t run = line.End > line.First ? characters[line.End - 1].Run : line.Run;
        const TextStyle& style = runs[run].Style;
        ellipsis = atlas->Find(Ellipsis, style.Weight, PixelSize(style, scale));
        const float wide = ellipsis ? ellipsis->Advance / scale : 0;
        const float room = box.Size.x > 0 ? box.Size.x - wide : line.Width;
        float pen = 0;
        std::size_t fits = line.First;
        for (std::size_t i = line.First; i < line.End; ++i) {
            pen += (i > line.First ? characters[i].Kerning : 0) + characters[i].Advance;
            if (pen > room + Slack) {
                break;
            }
            if (!characters[i].IsSpace) {
                fits = i + 1;
            }
        }
        line.End = fits;
        line.Width = WidthOf(line.First, line.End) + wide;
        line.Run = run;
        isTruncated = true;
    }

    TextLayout Emit() {
        TextLayout layout{.IsTruncated = isTruncated, .Atlas = atlas};
        for (const Line& line : lines) {
            layout.Size.x = std::max(layout.Size.x, line.Width);
            layout.Size.y += line.Height;
        }
        const float areaWidth = box.Size.x > 0 ? box.Size.x : layout.Size.x;
        const float areaHeight = box.Size.y > 0 ? box.Size.y : layout.Size.y;
        float top = -Snap(Share(areaHeight - layout.Size.y, box.Vertical));

        for (std::size_t index = 0; index < lines.size(); ++index) {
            const Line& line = lines[index];
            const float bottom = top - line.Height;
            const float baseline = Snap(top - (line.Height - line.Ascent - line.Descent) / 2 - line.Ascent);
            float pen = Snap(Share(areaWidth - line.Width, box.Horizontal));
            for (std::size_t i = line.First; i < line.End; ++i) {
                const Character& character = characters[i];
                pen += i > line.First ? character.Kerning : 0;
                layout.Carets.push_back({.Offset = character.Offset, .Position = {pen, bottom}, .Height = line.Height});
                AddGlyph(layout, character.Glyph, pen, baseline, runs[character.Run].Style.Color);
                pen += character.Advance;
            }
            if (line.HasEllipsis) {
                AddGlyph(layout, ellipsis, pen, baseline, runs[line.Run].Style.Color);
            } else if (const std::size_t end = line.End < characters.size() ? characters[line.End].Offset : textEnd;
                       index + 1 == lines.size() || lines[index + 1].First != line.End) {
                layout.Carets.push_back({.Offset = end, .Position = {pen, bottom}, .Height = line.Height});
            }
            top = bottom;
        }
        return layout;
    }

    void AddGlyph(TextLayout& layout, const GlyphAtlas::Glyph* glyph, float pen, float baseline, Color color) const {
        if (glyph == nullptr || glyph->Pixels.Size.x <= 0) {
            return;
        }
        const Vec2 min{std::round(pen * scale) + static_cast<float>(glyph->BearingX),
                       std::round(baseline * scale) + static_cast<float>(glyph->BearingY) - glyph->Pixels.Size.y};
        // A glyph in colours of its own takes only the text's opacity.
        layout.Glyphs.push_back({.Quad = {.Min = min / scale, .Size = glyph->Pixels.Size / scale},
                                 .Pixels = glyph->Pixels,
                                 .Color = glyph->IsColour ? Color{1, 1, 1, color.A} : color});
    }

    /// Of the room left, what goes before the text.
    static float Share(float room, TextAlign align) {
        return align == TextAlign::Start ? 0 : align == TextAlign::Center ? room / 2 : room;
    }

    /// To whole pixels, so that glyphs fall on the pixel grid when the box does.
    float Snap(float points) const { return std::round(points * scale) / scale; }

    std::span<const TextRun> runs;
    const TextBox& box;
    float scale;
    std::shared_ptr<GlyphAtlas> atlas;
    std::vector<Character> characters;
    std::vector<Line> lines;
    std::size_t textEnd = 0;
    const GlyphAtlas::Glyph* ellipsis = nullptr;
    bool isTruncated = false;
};

} // namespace

TextLayout TextLayout::Make(std::span<const TextRun> runs, const TextBox& box) {
    Typesetter first(runs, box, Detail::InstalledAtlas());
    if (first.Measure()) {
        return first.Lay();
    }
    // The atlas filled up: this text goes on a new one.
    // One text that fills a whole atlas by itself is shown as far as it went.
    Typesetter again(runs, box, Detail::InstalledAtlas());
    again.Measure();
    return again.Lay();
}

void TextLayout::AddTo(DrawList& list, const glm::mat3& toPixels, Color tint) const {
    if (Glyphs.empty()) {
        return;
    }
    const TexturePtr& texture = Atlas->Texture();
    const Vec2 atlasSize(texture->Width(), texture->Height());
    for (const PlacedGlyph& glyph : Glyphs) {
        const Vec2 min = glyph.Quad.Min;
        const Vec2 max = glyph.Quad.Max();
        const auto at = [&](float x, float y) { return Vec2(toPixels * glm::vec3(x, y, 1)); };
        const Vec2 corners[4] = {at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)};
        const Vec2 uvMin = glyph.Pixels.Min / atlasSize;
        const Vec2 uvMax = glyph.Pixels.Max() / atlasSize;
        const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
        list.AddQuad(texture, corners, uvs, PackPremultiplied(glyph.Color * tint));
    }
}

} // namespace Engine
