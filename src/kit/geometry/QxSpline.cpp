/*
 * Evaluates a cubic Hermite segment from four samples, with the vector overloads running the
 * scalar one on each component so that no axis influences another.
 */
#include "kit/geometry/QxSpline.h"

namespace QxSpline {

float HermiteInterpolate(float y0, float y1, float y2, float y3, float mu, float tension, float bias) {
    const float t = 1 - tension;
    const float mu2 = mu * mu;
    const float mu3 = mu2 * mu;
    // Each tangent averages the slopes on both sides of its sample; the outer samples `y0` and
    // `y3` enter nowhere else.
    const float m0 = t * (y1 - y0) * (1 + bias) / 2 + t * (y2 - y1) * (1 - bias) / 2;
    const float m1 = t * (y2 - y1) * (1 + bias) / 2 + t * (y3 - y2) * (1 - bias) / 2;
    // The weights `a0` and `a3` sum to 1. Samples 0, 0, 1, 3 at `mu` 0.5 without tension or bias
    // give `m0` 0.5, `m1` 1.5 and weights 0.5, 0.125, -0.125, 0.5, so the result is 0.375.
    const float a0 = 2 * mu3 - 3 * mu2 + 1;
    const float a1 = mu3 - 2 * mu2 + mu;
    const float a2 = mu3 - mu2;
    const float a3 = 3 * mu2 - 2 * mu3;
    return a0 * y1 + a1 * m0 + a2 * m1 + a3 * y2;
}

Engine::Vec3 HermiteInterpolate(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, float mu,
                                float tension, float bias) {
    return {HermiteInterpolate(p0.x, p1.x, p2.x, p3.x, mu, tension, bias),
            HermiteInterpolate(p0.y, p1.y, p2.y, p3.y, mu, tension, bias),
            HermiteInterpolate(p0.z, p1.z, p2.z, p3.z, mu, tension, bias)};
}

Engine::Vec2 HermiteInterpolate(Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2, Engine::Vec2 p3, float mu,
                                float tension, float bias) {
    return {HermiteInterpolate(p0.x, p1.x, p2.x, p3.x, mu, tension, bias),
            HermiteInterpolate(p0.y, p1.y, p2.y, p3.y, mu, tension, bias)};
}

} // namespace QxSpline
