/*
 * Converts between the engine's wall-clock times and Unix seconds, whole or fractional.
 */
#include "backend/TimeUtils.h"

#include "engine/core/Time.h"

#include <chrono>

namespace TimeUtils {

int UnixTimeNow() {
    return GetUnixEpochAsInt(Engine::Time::Wall());
}

Engine::WallTime FromUnixTimeUTC(std::int64_t unixTime) {
    return Engine::WallTime(std::chrono::seconds(unixTime));
}

double GetUnixEpoch(Engine::WallTime time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// 12.9 seconds after the epoch gives 12, and 12.9 seconds before it gives -12.
int GetUnixEpochAsInt(Engine::WallTime time) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

} // namespace TimeUtils
