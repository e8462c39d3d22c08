/*
 * Turns the neighbouring filter's mesh into world-space triangles. Indices are copied without an
 * offset, so the shape must arrive with no vertices of its own.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/Mesh.h"

namespace Engine {

void MeshRenderer::Shape(WorldTriangles& shape) const {
    const Ref<MeshFilter> filter = Object().GetComponent<MeshFilter>();
    if (!filter) {
        return;
    }
    const Mesh& mesh = filter->Mesh;
    // One colour serves every vertex; the mesh's own Colors are not read.
    const std::uint32_t color = PackPremultiplied(Material.Color);
    shape.Texture = Material.Texture;
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
        shape.Vertices.push_back(
            {.Position = Object().Transform.TransformPoint(mesh.Vertices[i]),
             .Uv = (i < mesh.Uv.size() ? mesh.Uv[i] : Vec2(0)) * Material.TextureScale + Material.TextureOffset,
             .Color = color});
    }
    // A triangle that is cut short or points past the vertices is left out.
    const auto count = static_cast<std::uint32_t>(mesh.Vertices.size());
    // Adding 2 to i avoids the wrap that subtracting from a small unsigned size would cause. With
    // 7 indices, i takes 0 and 3, and the seventh is dropped.
    for (std::size_t i = 0; i + 2 < mesh.Triangles.size(); i += 3) {
        const std::uint32_t* corner = &mesh.Triangles[i];
        if (corner[0] < count && corner[1] < count && corner[2] < count) {
            shape.Indices.insert(shape.Indices.end(), corner, corner + 3);
        }
    }
}

} // namespace Engine
