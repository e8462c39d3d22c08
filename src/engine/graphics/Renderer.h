#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

/// Triangles in world space, for a camera to take to the screen.
struct WorldTriangles {
    struct Vertex {
        Vec3 Position{0};
        /// From (0, 0) at the top left of the texture to (1, 1).
        Vec2 Uv{0};
        /// Packed by `PackPremultiplied`.
        std::uint32_t Color = 0xFFFFFFFF;
    };

    TexturePtr Texture;
    std::vector<Vertex> Vertices;
    /// Three indices into `Vertices` a triangle.
    std::vector<std::uint32_t> Indices;

    void Clear();
};

/// Something in the world that cameras draw, while it is enabled on an active object. Those of a higher
/// `SortingOrder` are drawn over those of a lower one, whatever their distance.
class Renderer : public Component {
public:
    int SortingOrder = 0;

    /// Every renderer that is enabled on an active object, in the order they became so.
    static std::span<Renderer* const> Visible();

    /// Appends the renderer's triangles to `shape`, which it finds empty.
    virtual void Shape(WorldTriangles& shape) const = 0;

private:
    void OnEnable() final;
    void OnDisable() final;
};

} // namespace Engine
