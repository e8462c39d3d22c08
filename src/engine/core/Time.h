#pragma once

#include "engine/core/Clock.h"

#include <cstdint>

/// Time in seconds since the `Runtime` was made. Game time is scaled and moves only when a frame begins.
namespace Engine::Time {

/// Game time.
double Now();

/// The game time between the last frame and this one.
float Delta();

/// Whether game time has got to `moment`, allowing for the rounding of a duration given as a float.
bool HasReached(double moment);

/// The number of the frame, from 1; 0 before the first.
std::int64_t Frame();

/// How fast game time runs: 1 is real time, 0 stops it.
void SetScale(float scale);

/// Unscaled and read from the clock at every call. Safe from any thread.
double Real();

/// The date and time. Safe from any thread.
WallTime Wall();

} // namespace Engine::Time
