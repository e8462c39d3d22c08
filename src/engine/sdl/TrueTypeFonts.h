#pragma once

#include "engine/graphics/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Sdl {

/// Glyphs from the installed fonts, found by family through fontconfig. Needs no window.
class TrueTypeFonts : public GlyphSource {
public:
    /// The families in the order of fallback, each in a regular and a bold face. Raises a `std::runtime_error` that
    /// names the font when one is not installed or its file cannot be read.
    explicit TrueTypeFonts(const std::vector<std::string>& families);
    ~TrueTypeFonts() override;

    FontMetrics Metrics(FontWeight weight, int pixelSize) override;
    GlyphBitmap Render(char32_t character, FontWeight weight, int pixelSize) override;
    float Kerning(char32_t left, char32_t right, FontWeight weight, int pixelSize) override;

private:
    struct Faces;

    std::unique_ptr<Faces> faces;
};

} // namespace Engine::Sdl
