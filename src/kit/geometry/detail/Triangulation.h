#pragma once

#include "kit/geometry/QxPolygonMath.h"

#include <vector>

namespace QxPolygonMath::Detail {

/// The constrained Delaunay triangles of the closed ring, those inside it only, with no corner added. A ring that
/// crosses or touches itself is first made into the areas it encloses, which may add the crossings as corners; a
/// ring that encloses nothing, or has a corner that is not finite, gives none.
std::vector<Triangle> TriangulateRing(const std::vector<Engine::Vec2>& ring);

} // namespace QxPolygonMath::Detail
