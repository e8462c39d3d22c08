/*
 * Yields evenly spaced floats lazily, while FromToDelta checks its point count at the call.
 */
#include "kit/QxNumberSequence.h"

#include "engine/core/Errors.h"

#include <cmath>

namespace QxNumberSequence {
namespace {

Engine::Walk<float> WalkFromTo(float from, float to, int points) {
    float value = from;
    for (int i = 1; i < points; ++i) {
        co_yield value;
        // The loop needs at least two points, so the divisor is never 0.
        value += (to - from) / static_cast<float>(points - 1);
    }
    // Yielding the end itself keeps out the rounding error summed up in value.
    const float last = points == 1 ? from : to;
    co_yield last;
}

} // namespace

Engine::Sequence<float> FromTo(float from, float to, int points) {
    return {WalkFromTo, from, to, points};
}

Engine::Sequence<float> FromToDelta(float from, float to, float delta) {
    const float points = std::ceil((to - from) / delta);
    // Must precede the cast, which is undefined for values outside int.
    if (std::isnan(points) || std::abs(points) >= 0x1p31f) {
        throw Engine::ArgumentOutOfRangeError("delta gives no number of points");
    }
    return FromTo(from, to, static_cast<int>(points));
}

} // namespace QxNumberSequence
