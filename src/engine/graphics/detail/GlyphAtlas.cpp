/*
 * Draws each glyph once through the source, copies it into a shared picture and remembers its
 * place. A lookup that misses reserves room in the current row, which may start a new row or
 * enlarge the picture, then writes the pixels and drops the texture. The texture is rebuilt from
 * the whole picture at the next request.
 */
#include "engine/graphics/detail/GlyphAtlas.h"

#include <algorithm>

namespace Engine::Detail {
namespace {

constexpr int Width = 1024;
constexpr int FirstHeight = 128;
constexpr int MostHeight = 4096;
/// Between glyphs, so that filtering never reaches a neighbour.
constexpr int Gap = 1;

} // namespace

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t character, FontWeight weight, int pixelSize) {
    const auto key = std::tuple(character, weight, pixelSize);
    if (const auto known = glyphs.find(key); known != glyphs.end()) {
        // Map nodes never move, so pointers handed out earlier stay valid as more glyphs are
        // added.
        return &known->second;
    }
    const GlyphBitmap bitmap = source->Render(character, weight, pixelSize);
    Glyph glyph{.BearingX = bitmap.BearingX,
                .BearingY = bitmap.BearingY,
                .Advance = bitmap.Advance,
                .IsColour = bitmap.IsColour};
    const Image& drawn = bitmap.Pixels;
    // One too big for any atlas is drawn as nothing, rather than starting one atlas after another.
    if (!drawn.IsEmpty() && drawn.Width + Gap <= Width && drawn.Height + Gap <= MostHeight) {
        const std::optional<Vec2> place = Reserve(drawn.Width, drawn.Height);
        if (!place) {
            // Nothing is remembered for this glyph here, so asking again tries again.
            return nullptr;
        }
        glyph.Pixels = {.Min = *place, .Size = Vec2(drawn.Width, drawn.Height)};
        for (int y = 0; y < drawn.Height; ++y) {
            for (int x = 0; x < drawn.Width; ++x) {
                // Index of a pixel, not a byte: place (10, 2) with x = 3, y = 1 gives 3 * 1024 +
                // 13 = 3085, whose four bytes start at 12340.
                const auto to =
                    (static_cast<std::size_t>(place->y) + y) * Width + static_cast<std::size_t>(place->x) + x;
                const auto from = (static_cast<std::size_t>(y) * drawn.Width + x) * 4;
                if (bitmap.IsColour) {
                    std::copy_n(&drawn.Pixels[from], 3, &pixels.Pixels[to * 4]);
                } else {
                    // White with the glyph's own alpha lets the vertex colour decide the shade.
                    std::fill_n(&pixels.Pixels[to * 4], 3, std::uint8_t{255});
                }
                pixels.Pixels[to * 4 + 3] = drawn.Pixels[from + 3];
            }
        }
        texture.reset();
    }
    return &glyphs.emplace(key, glyph).first->second;
}

const FontMetrics& GlyphAtlas::Metrics(FontWeight weight, int pixelSize) {
    const auto key = std::pair(weight, pixelSize);
    if (const auto known = metrics.find(key); known != metrics.end()) {
        return known->second;
    }
    return metrics.emplace(key, source->Metrics(weight, pixelSize)).first->second;
}

const TexturePtr& GlyphAtlas::Texture() {
    if (!texture) {
        // The picture is copied, since the atlas goes on writing to its own while a texture must
        // not change.
        texture = Texture::Make(pixels.IsEmpty() ? Image(1, 1) : pixels, "glyphs");
    }
    return texture;
}

std::optional<Vec2> GlyphAtlas::Reserve(int width, int height) {
    if (rowX + width + Gap > Width) {
        rowX = 0;
        rowY += rowHeight;
        rowHeight = 0;
    }
    const int bottom = rowY + std::max(rowHeight, height + Gap);
    if (bottom > pixels.Height) {
        if (bottom > MostHeight) {
            isFull = true;
            return std::nullopt;
        }
        int grown = std::max(pixels.Height, FirstHeight);
        // Doubling from 128 reaches 4096 exactly, so the height never passes `MostHeight`; a
        // bottom of 300 gives 512.
        while (grown < bottom) {
            grown *= 2;
        }
        Image larger(Width, grown);
        // The width is fixed, so the old rows are a prefix of the larger picture and one straight
        // copy keeps every glyph in place.
        std::ranges::copy(pixels.Pixels, larger.Pixels.begin());
        pixels = std::move(larger);
    }
    const Vec2 place(rowX, rowY);
    rowX += width + Gap;
    rowHeight = std::max(rowHeight, height + Gap);
    return place;
}

} // namespace Engine::Detail
