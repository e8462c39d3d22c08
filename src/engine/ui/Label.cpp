#include "engine/ui/Label.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <glm/common.hpp>

#include <cmath>

namespace Engine {

const TextLayout& Label::Layout() {
    return LayOut(shown, {.Size = LocalRect().Size,
                          .Horizontal = Horizontal,
                          .Vertical = Vertical,
                          .Wrap = Wrap,
                          .Ellipsis = Ellipsis,
                          .LineSpacing = LineSpacing,
                          .Scale = scale});
}

void Label::Prepare(float newScale) {
    scale = newScale;
    Layout();
}

void Label::Draw(DrawList& list, const glm::mat3& toPixels, float alpha) {
    const Engine::Color shade = Shade(alpha);
    if (shade.A <= 0) {
        return;
    }
    const Rect rect = LocalRect();
    glm::mat3 fromTopLeft = toPixels * glm::mat3(1, 0, 0, 0, 1, 0, rect.Min.x, rect.Max().y, 1);
    // Glyphs are placed on whole pixels of the box, which is then put on whole pixels of the screen.
    if (fromTopLeft[0][1] == 0 && fromTopLeft[1][0] == 0) {
        fromTopLeft[2] = glm::vec3(std::round(fromTopLeft[2].x), std::round(fromTopLeft[2].y), 1);
    }
    Layout().AddTo(list, fromTopLeft, shade);
}

Vec2 Label::PreferredSize(float width) {
    // The layout above measures a label that has just come on show before the canvas prepares it, and lines wrap and
    // round to pixels at the scale they are drawn at: its rectangle would keep the height of another scale.
    if (const Ref<Canvas> canvas = Object().GetComponentInParent<Canvas>()) {
        scale = canvas->Scale();
    }
    const TextBox box{.Size = {width, 0}, .Wrap = Wrap, .Ellipsis = false, .LineSpacing = LineSpacing, .Scale = scale};
    const Vec2 size = LayOut(measured, box).Size;
    // Whole pixels, so that the text fits the box it asked for.
    return glm::ceil(size * scale - 1e-3f) / scale;
}

const TextLayout& Label::LayOut(std::optional<Laid>& cache, const TextBox& box) {
    if (!cache || cache->Text != Text || cache->IsRich != IsRich || !(cache->Style == Style) || !(cache->Box == box)) {
        std::vector<TextRun> runs = IsRich ? RichText::Parse(Text, Style) : RichText::Literal(Text, Style);
        if (runs.empty()) {
            // An empty text still has a line, for its height and for a caret.
            runs.push_back({.Style = Style});
        }
        cache = Laid{.Text = Text, .IsRich = IsRich, .Style = Style, .Box = box, .Result = TextLayout::Make(runs, box)};
    }
    return cache->Result;
}

} // namespace Engine
