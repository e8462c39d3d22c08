#pragma once

#include "engine/core/Clock.h"

#include <cstdint>

/// Unix time: seconds since 1970-01-01 00:00:00 UTC, read from the engine's wall clock.
namespace TimeUtils {

/// Truncated to whole seconds.
int UnixTimeNow();

Engine::WallTime FromUnixTimeUTC(std::int64_t unixTime);

/// With the fraction of a second.
double GetUnixEpoch(Engine::WallTime time);

/// Truncated toward zero.
int GetUnixEpochAsInt(Engine::WallTime time);

} // namespace TimeUtils
