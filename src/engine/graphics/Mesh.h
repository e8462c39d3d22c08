#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct Mesh {
    std::vector<Vec3> Vertices;
    /// Three indices into `Vertices` a triangle.
    std::vector<std::uint32_t> Triangles;
    /// One for each vertex, from (0, 0) at the top left of the texture to (1, 1); none maps every vertex to (0, 0).
    std::vector<Vec2> Uv;
    /// One for each vertex where the mesh has them; drawing does not light, so only tools read them.
    std::vector<Vec3> Normals;
    /// One for each vertex where the mesh has them.
    std::vector<Color> Colors;

    /// In the mesh's own space; a point at the origin when there are no vertices.
    Bounds CalculateBounds() const;
};

/// Gives its object a mesh.
class MeshFilter : public Component {
public:
    Engine::Mesh Mesh;
};

} // namespace Engine
