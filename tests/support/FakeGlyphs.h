#pragma once

#include "engine/core/Utf8.h"
#include "engine/graphics/Font.h"

#include <memory>

/// Glyphs for tests, at pixel size p: every character a box p/2 wide (a space nothing), from 0.8 p above the
/// baseline to 0.2 p below, with lines 1.2 p apart. "A" before "V" is kerned by a pixel.
class FakeGlyphs : public Engine::GlyphSource {
public:
    /// How many glyphs were drawn, and the pixel size of the last.
    int Rendered = 0;
    int LastPixelSize = 0;

    Engine::FontMetrics Metrics(Engine::FontWeight, int pixelSize) override {
        const auto p = static_cast<float>(pixelSize);
        return {.Ascent = 0.8f * p, .Descent = 0.2f * p, .LineHeight = 1.2f * p};
    }

    Engine::GlyphBitmap Render(char32_t character, Engine::FontWeight, int pixelSize) override {
        ++Rendered;
        LastPixelSize = pixelSize;
        const float advance = static_cast<float>(pixelSize) / 2;
        if (Engine::Utf8::IsWhiteSpace(character)) {
            return {.Advance = advance};
        }
        return {.Pixels = Engine::Image(pixelSize / 2, pixelSize, Engine::Colors::White),
                .BearingX = 0,
                .BearingY = pixelSize * 4 / 5,
                .Advance = advance};
    }

    float Kerning(char32_t left, char32_t right, Engine::FontWeight, int) override {
        return left == 'A' && right == 'V' ? -1 : 0;
    }
};

/// Installs a `FakeGlyphs` while it lives.
class FakeFonts {
public:
    FakeFonts() { Engine::Fonts::Use(Glyphs); }
    ~FakeFonts() { Engine::Fonts::Use(nullptr); }
    FakeFonts(const FakeFonts&) = delete;
    FakeFonts& operator=(const FakeFonts&) = delete;

    const std::shared_ptr<FakeGlyphs> Glyphs = std::make_shared<FakeGlyphs>();
};
