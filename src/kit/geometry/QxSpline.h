#pragma once

#include "engine/core/Math.h"

/// Hermite interpolation with tension and bias between the middle two of four samples: `y1` at `mu` 0, `y2` at
/// `mu` 1. Tension 1 flattens the tangents; a positive bias leans them towards the first segment. With both 0 it is
/// the Catmull-Rom curve. `mu` is not clamped.
namespace QxSpline {

float HermiteInterpolate(float y0, float y1, float y2, float y3, float mu, float tension, float bias);
Engine::Vec3 HermiteInterpolate(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, float mu,
                                float tension, float bias);
Engine::Vec2 HermiteInterpolate(Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2, Engine::Vec2 p3, float mu,
                                float tension, float bias);

} // namespace QxSpline
