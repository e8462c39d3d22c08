#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace Engine::Detail {

/// Glyphs drawn once at each pixel size, packed in rows into one picture that every text of a glyph source shares.
/// The picture only grows downwards, so a glyph keeps its place for as long as the atlas lives.
class GlyphAtlas {
public:
    struct Glyph {
        /// In pixels of the atlas, from its top left; empty when there is nothing to draw.
        Rect Pixels;
        int BearingX = 0;
        int BearingY = 0;
        float Advance = 0;
        /// Its pixels in the atlas have colours of their own.
        bool IsColour = false;
    };

    explicit GlyphAtlas(std::shared_ptr<GlyphSource> source) : source(std::move(source)) {}

    /// Null once the atlas has no room left for it: the caller starts a new atlas.
    const Glyph* Find(char32_t character, FontWeight weight, int pixelSize);
    const FontMetrics& Metrics(FontWeight weight, int pixelSize);
    float Kerning(char32_t left, char32_t right, FontWeight weight, int pixelSize) const {
        return source->Kerning(left, right, weight, pixelSize);
    }

    bool IsFull() const { return isFull; }

    /// Made anew only when glyphs have come in since it was last made, so that drawing after all the frame's text is
    /// laid out makes it once.
    const TexturePtr& Texture();

private:
    /// Where a bitmap of this size goes, growing the picture if need be; none when it cannot.
    std::optional<Vec2> Reserve(int width, int height);

    std::shared_ptr<GlyphSource> source;
    Image pixels;
    std::map<std::tuple<char32_t, FontWeight, int>, Glyph> glyphs;
    std::map<std::pair<FontWeight, int>, FontMetrics> metrics;
    int rowX = 0;
    int rowY = 0;
    int rowHeight = 0;
    bool isFull = false;
    TexturePtr texture;
};

/// The atlas of the installed glyph source. A new source, or a full atlas, starts a new one; layouts keep theirs.
std::shared_ptr<GlyphAtlas> InstalledAtlas();

} // namespace Engine::Detail
