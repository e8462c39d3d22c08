#pragma once

/// The frame rate, over windows of 30 frames in which it was asked for.
namespace QxFps {

/// The average since the window began.
inline float AvgFps = 0;

/// The extremes of that average within the window. `MinFps` stays 0 throughout the first.
inline float MinFps = 0;
inline float MaxFps = 0;

/// Takes this frame in, unless it is in already, and returns `AvgFps`.
float CalculateFps();

} // namespace QxFps
