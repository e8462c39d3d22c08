#pragma once

#include "engine/core/Sequence.h"

/// Evenly spaced numbers between two ends.
namespace QxNumberSequence {

/// Both ends are exact. One point gives only `from`, fewer give only `to`.
Engine::Sequence<float> FromTo(float from, float to, int points);

/// `(to - from) / delta`, rounded up, is the number of points and not of steps, so the spacing is not `delta`.
/// An `ArgumentOutOfRangeError` when that is no number of points.
Engine::Sequence<float> FromToDelta(float from, float to, float delta);

} // namespace QxNumberSequence
