#pragma once

#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextLayout.h"

#include <string>

namespace Engine {

/// Draws a short text in its object's plane, centred on it, turned and scaled with the object: labels on a board,
/// where no canvas is. The text is taken as it stands.
class TextRenderer : public Renderer {
public:
    std::string Text;
    TextStyle Style;
    /// World units per point of `Style.Size`.
    float UnitsPerPoint = 0.02f;
    /// Pixels per point that the glyphs are drawn at.
    float Sharpness = 3;

    void Shape(WorldTriangles& shape) const override;
};

} // namespace Engine
