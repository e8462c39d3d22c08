#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

/// A colour packed as four bytes (red in the lowest), alpha multiplied in: what a vertex carries.
std::uint32_t PackPremultiplied(Color color);

struct DrawVertex {
    /// In pixels from the bottom left of the screen.
    Vec2 Position{0};
    /// From (0, 0) at the top left of the texture to (1, 1).
    Vec2 Uv{0};
    std::uint32_t Color = 0xFFFFFFFF;

    bool operator==(const DrawVertex&) const = default;
};

/// A pixel rectangle of the screen, from its bottom left.
struct ClipRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const ClipRect&) const = default;
};

/// Triangles that share a texture and a clip.
struct DrawCommand {
    /// None draws in plain vertex colours.
    TexturePtr Texture;
    std::optional<ClipRect> Clip;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;

    bool operator==(const DrawCommand& other) const;
};

/// One frame's picture, as textured triangles in the order to draw them, with blending of premultiplied colours.
/// Whatever puts it on the screen draws it only when it differs from the last one.
class DrawList {
public:
    void Clear();

    /// The clip for what is added next; none for the whole screen.
    void SetClip(std::optional<ClipRect> newClip) { clip = newClip; }
    const std::optional<ClipRect>& Clip() const { return clip; }

    /// Corners in the order bottom left, bottom right, top right, top left.
    void AddQuad(const TexturePtr& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], std::uint32_t color);
    /// Three indices a triangle, into `added`.
    void AddTriangles(const TexturePtr& texture, const std::vector<DrawVertex>& added,
                      const std::vector<std::uint32_t>& addedIndices);

    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<DrawCommand>& Commands() const { return commands; }

    bool operator==(const DrawList& other) const;

private:
    /// The command to add to: the last one, if it has the same texture and clip.
    DrawCommand& CommandFor(const TexturePtr& texture);

    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    std::optional<ClipRect> clip;
};

} // namespace Engine
