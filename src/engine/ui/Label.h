#pragma once

#include "engine/graphics/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

#include <optional>
#include <string>

namespace Engine {

/// Text in the rectangle of its object.
class Label : public Graphic, public Measured {
public:
    std::string Text;
    /// Reads the tags of `RichText::Parse`; turn it off for text that players wrote.
    bool IsRich = true;
    TextStyle Style;
    TextAlign Horizontal = TextAlign::Start;
    TextAlign Vertical = TextAlign::Center;
    bool Wrap = true;
    bool Ellipsis = true;
    float LineSpacing = 1;

    /// The text as laid out for the present rectangle and scale, from the rectangle's top left.
    const TextLayout& Layout();

    void Prepare(float scale) override;
    void Draw(DrawList& list, const glm::mat3& toPixels, float alpha) override;
    Vec2 PreferredSize(float width) override;

private:
    struct Laid {
        std::string Text;
        bool IsRich = true;
        TextStyle Style;
        TextBox Box;
        TextLayout Result;
    };

    const TextLayout& LayOut(std::optional<Laid>& cache, const TextBox& box);

    float scale = 1;
    std::optional<Laid> shown;
    std::optional<Laid> measured;
};

} // namespace Engine
