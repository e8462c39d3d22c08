#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

struct Mesh {
    std::vector<Vec3> Vertices;

    /// In the mesh's own space; a point at the origin when there are no vertices.
    Bounds CalculateBounds() const;
};

/// Gives its object a mesh.
class MeshFilter : public Component {
public:
    Engine::Mesh Mesh;
};

} // namespace Engine
