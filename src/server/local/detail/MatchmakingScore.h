#pragma once

#include <algorithm>
#include <cmath>

namespace Tovaro::Local {

/// How well two waiting requests fit, criterion by criterion, each from 0 to 1 with its weight.
struct MatchmakingScore {
    float glickoRatingDelta = 0;
    float glickoRatingDeltaWeight = 0;
    float requestTimeDelta = 0;
    float requestTimeDeltaWeight = 0;
    float timeWaiting1 = 0;
    float timeWaiting1Weight = 0;
    float timeWaiting2 = 0;
    float timeWaiting2Weight = 0;
    float matchesActive1 = 0;
    float matchesActive1Weight = 0;
    float matchesActive2 = 0;
    float matchesActive2Weight = 0;
    bool mapSelectionPossible = false;
};

/// Rises from 0 at `a` to 1 at `b`, or falls from 1 at `b` to 0 at `a` when `a` lies above; clamped to 0 to 1.
inline float Map(float a, float b, float v) {
    const float width = std::abs(a - b);
    return std::clamp(a < b ? (v - a) / width : 1 - (v - b) / width, 0.0f, 1.0f);
}

/// The weighted mean; 0 when there is nothing to weigh or the pair cannot agree on a map.
inline float CalcMatchmakingScore(const MatchmakingScore& score) {
    const float weights = score.glickoRatingDeltaWeight + score.matchesActive1Weight + score.matchesActive2Weight +
                          score.requestTimeDeltaWeight + score.timeWaiting1Weight + score.timeWaiting2Weight;
    if (!score.mapSelectionPossible || weights <= 0) {
        return 0;
    }
    const float sum =
        score.glickoRatingDelta * score.glickoRatingDeltaWeight + score.matchesActive1 * score.matchesActive1Weight +
        score.matchesActive2 * score.matchesActive2Weight + score.requestTimeDelta * score.requestTimeDeltaWeight +
        score.timeWaiting1 * score.timeWaiting1Weight + score.timeWaiting2 * score.timeWaiting2Weight;
    return sum / weights;
}

} // namespace Tovaro::Local
