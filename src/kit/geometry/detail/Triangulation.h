#pragma once

#include "kit/geometry/QxPolygonMath.h"

#include <vector>

namespace QxPolygonMath::Detail {

/// The constrained Delaunay triangles of the closed ring, those inside it only, with no corner added. Raises a
/// `std::runtime_error` for a ring that the triangulator refuses.
std::vector<Triangle> TriangulateRing(const std::vector<Engine::Vec2>& ring);

} // namespace QxPolygonMath::Detail
