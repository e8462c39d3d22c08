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

/// What changes by itself on a screen at rest, such as a blink or a periodic refresh, moves on at the beats of game
/// time this far apart, so that a window at rest wakes once for all of it.
inline constexpr double Beat = 0.25;

/// The first beat at or after `moment`, allowing for rounding as `HasReached` does.
double NextBeat(double moment);

/// Moments every `period` seconds of game time from its making, each put off to the first beat at or after it. One
/// that has fallen behind the present comes at the present's beat; the moments after it keep to the period.
class BeatSchedule {
public:
    explicit BeatSchedule(double period);

    /// The seconds from now to the next moment.
    float Wait();

private:
    double period;
    double planned;
};

/// The number of the frame, from 1; 0 before the first.
std::int64_t Frame();

/// How fast game time runs: 1 is real time, 0 stops it.
void SetScale(float scale);

/// Unscaled and read from the clock at every call. Safe from any thread.
double Real();

/// The date and time. Safe from any thread.
WallTime Wall();

} // namespace Engine::Time
