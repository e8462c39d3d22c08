#include "engine/core/Utf8.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/TextLayout.h"
#include "fuzz/Fuzzer.h"

#include <cmath>

using namespace Engine;

namespace {

const TextStyle Base{.Size = 16, .Color = Colors::White};

/// Glyphs a sixteenth of their pixel size wide, so that drawing them costs little and the one atlas that every
/// input shares, as every text of the game does, fills only now and then.
class SmallGlyphs : public GlyphSource {
public:
    FontMetrics Metrics(FontWeight, int pixelSize) override {
        const auto p = static_cast<float>(pixelSize);
        return {.Ascent = 0.8f * p, .Descent = 0.2f * p, .LineHeight = 1.2f * p};
    }
    GlyphBitmap Render(char32_t character, FontWeight, int pixelSize) override {
        const float advance = static_cast<float>(pixelSize) / 2;
        if (Utf8::IsWhiteSpace(character)) {
            return {.Advance = advance};
        }
        return {.Pixels = Image(1 + pixelSize / 16, 1 + pixelSize / 8, Colors::White),
                .BearingY = pixelSize * 4 / 5,
                .Advance = advance};
    }
    float Kerning(char32_t left, char32_t right, FontWeight, int) override {
        return left == 'A' && right == 'V' ? -1 : 0;
    }
};

/// No run is empty, neighbours differ in style, and every size is one that the glyph atlas can hold.
void CheckRuns(const std::vector<TextRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Check(!runs[i].Text.empty());
        Check(i == 0 || runs[i].Style != runs[i - 1].Style);
        Check(std::isfinite(runs[i].Style.Size) && runs[i].Style.Size >= 0 && runs[i].Style.Size <= 400);
    }
}

/// The carets stand in the order of the text and within it, and every glyph lies at a finite place.
void CheckLayout(const std::vector<TextRun>& runs, const TextBox& box) {
    std::size_t length = 0;
    for (const TextRun& run : runs) {
        length += run.Text.size();
    }
    const TextLayout layout = TextLayout::Make(runs, box);
    for (std::size_t i = 0; i < layout.Carets.size(); ++i) {
        Check(layout.Carets[i].Offset <= length);
        Check(i == 0 || layout.Carets[i].Offset > layout.Carets[i - 1].Offset);
    }
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        Check(std::isfinite(glyph.Quad.Min.x) && std::isfinite(glyph.Quad.Min.y));
    }
    Check(std::isfinite(layout.Size.x) && std::isfinite(layout.Size.y));
}

} // namespace

/// The input is rich text as a screen would show it.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const bool installed = (Fonts::Use(std::make_shared<SmallGlyphs>()), true);
    const std::string_view text = AsText(data, size);

    const std::vector<TextRun> runs = RichText::Parse(text, Base);
    CheckRuns(runs);
    CheckLayout(runs, {});
    CheckLayout(runs, {.Size = {120, 60}, .Horizontal = TextAlign::Center, .Scale = 2});

    // Whatever a player wrote comes back as it stands, in one plain run.
    const std::vector<TextRun> written = RichText::Parse(RichText::Escape(text), Base);
    Check(written == RichText::Literal(text, Base));
    return 0;
}
