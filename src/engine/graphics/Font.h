#pragma once

#include "engine/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Engine {

enum class FontWeight { Regular, Bold };

/// One glyph drawn in white on transparent, or in colours of its own, at a size in pixels, with where it stands from
/// the pen.
struct GlyphBitmap {
    /// Only the alpha of the pixels counts, unless `IsColour`.
    Image Pixels;
    /// Drawn in its own colours, as an emoji is, which the text's colour does not tint.
    bool IsColour = false;
    /// From the pen's position on the baseline to the bitmap's top left, in pixels, y up.
    int BearingX = 0;
    int BearingY = 0;
    float Advance = 0;
};

struct FontMetrics {
    /// Above and below the baseline, both positive, and from one baseline to the next.
    float Ascent = 0;
    float Descent = 0;
    float LineHeight = 0;
};

/// Where glyphs come from. Each character is drawn by the first face, in the order of fallback, that has it; one
/// that none has is drawn as a replacement. Used on the main thread only.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    /// Of the first face.
    virtual FontMetrics Metrics(FontWeight weight, int pixelSize) = 0;
    virtual GlyphBitmap Render(char32_t character, FontWeight weight, int pixelSize) = 0;
    /// The horizontal adjustment between two neighbours of one face, in pixels.
    virtual float Kerning(char32_t left, char32_t right, FontWeight weight, int pixelSize) = 0;
};

namespace Fonts {

/// Installs the glyph source for every text in the process; `app/` gives the one in `sdl/`.
void Use(std::shared_ptr<GlyphSource> source);

/// Raises an `InvalidOperationError` while none is installed.
GlyphSource& Source();

} // namespace Fonts

} // namespace Engine
