#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/graphics/Collider.h"
#include "kit/QxTuple.h"

#include <functional>

/// Lines, discs and triangles turned into cells of an integer grid or into sample points, and colliders sampled by
/// rays. The sequences are lazy, and each walk over one starts afresh from the call's arguments.
namespace QxRasterization {

using Cell = QxTuple<int, int>;

/// Every cell that the segment between the centres of the two end cells passes through. Where it runs exactly
/// through a corner of four cells, both side cells come, the one of the major axis's step first.
Engine::Sequence<Cell> BresenhamSuperCoverLine(int x1, int y1, int x2, int y2);

/// One cell a step from start to end, both included, diagonal steps allowed.
Engine::Sequence<Cell> Line(int x0, int y0, int x1, int y1);

/// The disc as horizontal spans of a midpoint circle, four a step, from left to right. Rows repeat; a consumer that
/// needs each cell once drops the repeats. A negative radius gives nothing.
Engine::Sequence<Cell> CircleFilled(int x0, int y0, int radius);

/// Calls back for a lattice of points `delta` apart over the triangle, rows upwards and each row left to right.
/// Raises an `ArgumentError` for a `delta` that is not positive or too small to move the coordinates on.
void RasterTriangle2D(Engine::Vec2 v1, Engine::Vec2 v2, Engine::Vec2 v3, float delta,
                      const std::function<void(float x, float y)>& callback);

/// Where rays along +z, on a grid of `countX` by `countY` over the collider's bounds grown by `border`, first meet
/// it. The collider must outlive the walks.
Engine::Sequence<Engine::Vec3> RasterColliderXYCount(const Engine::Collider& c, int countX, int countY,
                                                     float border = 1.0f);
/// The same on a grid of `stepSize`; a step that is not positive raises "delta <= 0" when a walk starts.
Engine::Sequence<Engine::Vec3> RasterColliderXYStep(const Engine::Collider& c, float stepSize, float border = 1.0f);
/// The same for `count` rays at random places.
Engine::Sequence<Engine::Vec3> RasterColliderXYRandom(const Engine::Collider& c, int count, float border = 1.0f);

} // namespace QxRasterization
