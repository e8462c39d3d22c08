#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Gizmos.h"

/// Shows its object's mesh for the developer: vertices, normals, vertex colours, and the bones of a skinned mesh.
/// A mesh filter's mesh is preferred to the skinned renderer's. Vertices without a stored normal or colour, and
/// bones without a parent, are left out of what needs them.
class QxDebugMesh : public Engine::Component, public Engine::GizmoSource {
public:
    bool ShowVertex = false;
    bool ShowNormals = false;
    bool ShowBones = false;
    bool ShowVertexColors = false;
    /// Draws the vertices where the mesh stores them, not where the object puts them.
    bool DoNotTransform = false;

    void DrawGizmos() override;
};
