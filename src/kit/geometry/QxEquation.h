#pragma once

/// Closed formulas for motion.
namespace QxEquation {

/// The height at `x` of a throw that starts at 0, lands at `width` and peaks at `height` halfway. A `width` of 0
/// gives a value that is not finite.
inline float ThrowParable(float height, float width, float x) {
    return (4 * height / width) * x + ((-4 * height) / width / width) * x * x;
}

} // namespace QxEquation
