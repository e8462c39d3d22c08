#pragma once

#include "engine/graphics/Mesh.h"

/// Meshes made from a few numbers.
namespace QxMeshCreator {

/// A closed cylinder standing on the origin, `steps` corners round: 2 * steps + 2 vertices (the two centres and
/// their rings) and 4 * steps triangles; the caps share their rings with the side. No normals; every texture
/// coordinate is (0, 0).
Engine::Mesh Cylinder(int steps, float radius, float height);

} // namespace QxMeshCreator
