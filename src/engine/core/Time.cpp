/*
 * Moves game time forward once per frame and answers queries from the current `TimeKeeper`.
 * Between two calls of `BeginFrame` game time stands still, while real time goes on.
 */
#include "engine/core/Time.h"

#include "engine/core/detail/TimeKeeper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using Detail::TimeKeeper;

void TimeKeeper::BeginFrame() {
    const double real = Real();
    // The scale covers the whole stretch since the last frame, so a change shows from the next
    // frame on.
    Delta = (real - RealAtFrame) * Scale;
    RealAtFrame = real;
    Now += Delta;
    ++Frame;
    WakeMoment = std::numeric_limits<double>::infinity();
}

double Time::Now() {
    return TimeKeeper::Current().Now;
}

float Time::Delta() {
    return static_cast<float>(TimeKeeper::Current().Delta);
}

bool Time::HasReached(double moment) {
    constexpr double Tolerance = 1e-6;
    return Now() + Tolerance >= moment;
}

double Time::NextBeat(double moment) {
    constexpr double Tolerance = 1e-6;
    // 1.1 gives 1.25, while 1.0000005 still gives 1.0.
    return std::ceil((moment - Tolerance) / Beat) * Beat;
}

Time::BeatSchedule::BeatSchedule(double period) : period(period), planned(Now()) {}

float Time::BeatSchedule::Wait() {
    const double now = Now();
    // With period 1, `planned` at 2 and now at 5.1, this gives 5.1, met at beat 5.25; the next is
    // 6.1.
    planned = std::max(planned + period, now);
    return static_cast<float>(NextBeat(planned) - now);
}

std::int64_t Time::Frame() {
    return TimeKeeper::Current().Frame;
}

void Time::SetScale(float scale) {
    TimeKeeper::Current().Scale = std::max(0.0f, scale);
}

double Time::Real() {
    return TimeKeeper::Current().Real();
}

WallTime Time::Wall() {
    return TimeKeeper::Current().Source->Wall();
}

} // namespace Engine
