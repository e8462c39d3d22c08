/*
 * Lays a string out as one unwrapped block and appends a textured quad for each glyph to the
 * triangles it is given. Every corner goes from layout points, through the object's transform,
 * into the world. Layout comes first, because it can add glyphs and so change the atlas picture
 * that the UVs are divided by.
 */
#include "engine/graphics/TextRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/detail/GlyphAtlas.h"

namespace Engine {

void TextRenderer::Shape(WorldTriangles& shape) const {
    if (Text.empty()) {
        return;
    }
    const TextLayout layout =
        TextLayout::Make(RichText::Literal(Text, Style), {.Wrap = false, .Ellipsis = false, .Scale = Sharpness});
    if (layout.Glyphs.empty()) {
        return;
    }
    shape.Texture = layout.Atlas->Texture();
    const Vec2 atlasSize(shape.Texture->Width(), shape.Texture->Height());
    // The layout runs from the box's top left with y up: its middle goes to the object's origin.
    const Vec2 middle(layout.Size.x / 2, -layout.Size.y / 2);
    // A layout of 100 by 20 points has its middle at (50, -10), so its top left lands at (-50, 10)
    // points before scaling.
    const auto world = [&](Vec2 point) {
        return Object().Transform.TransformPoint(Vec3((point - middle) * UnitsPerPoint, 0));
    };
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        const Vec2 min = glyph.Quad.Min;
        const Vec2 max = glyph.Quad.Max();
        const Vec2 uvMin = glyph.Pixels.Min / atlasSize;
        const Vec2 uvMax = glyph.Pixels.Max() / atlasSize;
        const auto first = static_cast<std::uint32_t>(shape.Vertices.size());
        const std::uint32_t color = PackPremultiplied(glyph.Color);
        // Quads have y up but atlas pixels have y down, so the bottom corners take `uvMax.y`.
        shape.Vertices.push_back({.Position = world(min), .Uv = {uvMin.x, uvMax.y}, .Color = color});
        shape.Vertices.push_back({.Position = world({max.x, min.y}), .Uv = uvMax, .Color = color});
        shape.Vertices.push_back({.Position = world(max), .Uv = {uvMax.x, uvMin.y}, .Color = color});
        shape.Vertices.push_back({.Position = world({min.x, max.y}), .Uv = uvMin, .Color = color});
        // Two triangles share the diagonal from corner 0 to 2; `first` skips the vertices already
        // in `shape`.
        for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            shape.Indices.push_back(first + corner);
        }
    }
}

} // namespace Engine
