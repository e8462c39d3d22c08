/*
 * Computes a mesh's bounds by widening a box vertex by vertex.
 */
#include "engine/graphics/Mesh.h"

#include <glm/common.hpp>

namespace Engine {

Bounds Mesh::CalculateBounds() const {
    if (Vertices.empty()) {
        return {};
    }
    // Starting at a vertex keeps the origin out of the box.
    Bounds bounds{Vertices.front(), Vertices.front()};
    for (const Vec3 vertex : Vertices) {
        bounds = {glm::min(bounds.Min, vertex), glm::max(bounds.Max, vertex)};
    }
    return bounds;
}

} // namespace Engine
