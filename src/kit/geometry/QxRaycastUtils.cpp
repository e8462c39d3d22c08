/*
 * Casts a row of parallel rays and reduces their hits to one mean point, distance and normal.
 */
#include "kit/geometry/QxRaycastUtils.h"

#include "engine/graphics/Physics.h"
#include "kit/QxDebug.h"

#include <glm/common.hpp>

namespace QxRaycastUtils {

using Engine::Vec3;

QxTuple<Vec3, float, Vec3> averageRaycast(Vec3 start, Vec3 end, Vec3 up, int steps, int layerMask, float raycastDist,
                                          bool debug) {
    Vec3 sumPoint(0);
    Vec3 sumNormal(0);
    float sumDistance = 0;
    int hits = 0;
    const Engine::Ray down{.Origin = Vec3(0), .Direction = Engine::Normalized(-up)};
    for (int j = 0; j < steps; ++j) {
        // Five steps give 0, 0.25, 0.5, 0.75 and 1; the test for a single step avoids dividing by
        // zero.
        const float t = steps > 1 ? static_cast<float>(j) / static_cast<float>(steps - 1) : 0.0f;
        const Engine::Ray ray{.Origin = glm::mix(start, end, t), .Direction = down.Direction};
        if (const auto hit = Engine::Physics::Raycast(ray, raycastDist, layerMask)) {
            sumPoint += hit->Point;
            sumNormal += hit->Normal;
            sumDistance += hit->Distance;
            ++hits;
            if (debug) {
                QxDebug::DrawLine(hit->Point, hit->Point + hit->Normal * hit->Distance, Engine::Colors::Yellow, 0);
            }
        }
    }
    // Also reached when `steps` is zero or negative, as the loop then casts nothing.
    if (hits == 0) {
        return {Vec3(0), 0.0f, Vec3(0)};
    }
    // Misses do not count, so they do not pull the means towards zero. Normals that disagree
    // shorten their mean: (1, 0, 0) and (0, 1, 0) give a length of about 0.71.
    const auto count = static_cast<float>(hits);
    const Vec3 meanPoint = sumPoint / count;
    const Vec3 meanNormal = sumNormal / count;
    const float meanDistance = sumDistance / count;
    if (debug) {
        QxDebug::DrawLine(meanPoint, meanPoint + meanNormal * meanDistance, Engine::Colors::Red, 0);
    }
    return {meanPoint, meanDistance, meanNormal};
}

} // namespace QxRaycastUtils
