#include "kit/QxFps.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace QxFps {
namespace {

constexpr int ResetCountAfterFrames = 30;

int frames = 0;
float framesDeltaTimeSum = 0;
std::int64_t frameCountOfLastCheck = -1;

} // namespace

float CalculateFps() {
    if (std::exchange(frameCountOfLastCheck, Engine::Time::Frame()) == Engine::Time::Frame()) {
        return AvgFps;
    }
    if (frames >= ResetCountAfterFrames) {
        frames = 0;
        framesDeltaTimeSum = 0;
        MinFps = std::numeric_limits<float>::max();
        MaxFps = std::numeric_limits<float>::lowest();
    }
    ++frames;
    framesDeltaTimeSum += Engine::Time::Delta();
    AvgFps = framesDeltaTimeSum > 0 ? static_cast<float>(frames) / framesDeltaTimeSum : 0;
    MinFps = std::min(MinFps, AvgFps);
    MaxFps = std::max(MaxFps, AvgFps);
    return AvgFps;
}

} // namespace QxFps
