#include "engine/graphics/Collider.h"

#include "engine/core/SceneObject.h"

#include <glm/common.hpp>

#include <algorithm>

namespace Engine {

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    if (!IsEnabled() || !Object().IsActiveInHierarchy()) {
        return std::nullopt;
    }
    // One step is one world unit however the object is scaled, so t is the distance.
    const Vec3 origin = Object().Transform.InverseTransformPoint(ray.Origin);
    const Vec3 step = Object().Transform.InverseTransformPoint(ray.PointAt(1)) - origin;
    const std::optional<float> distance = Intersect(origin, step);
    if (!distance || *distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{.Point = ray.PointAt(*distance), .Distance = *distance};
}

std::optional<float> BoxCollider::Intersect(Vec3 origin, Vec3 step) const {
    const Vec3 toMin = Center - glm::abs(Size) * 0.5f - origin;
    const Vec3 toMax = Center + glm::abs(Size) * 0.5f - origin;

    // The ray is inside the box while it is between each of the three pairs of faces.
    float leave = std::numeric_limits<float>::infinity();
    float enter = -leave;
    for (int axis = 0; axis < 3; ++axis) {
        if (step[axis] != 0) {
            const float a = toMin[axis] / step[axis];
            const float b = toMax[axis] / step[axis];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        } else if (toMin[axis] > 0 || toMax[axis] < 0) {
            return std::nullopt;
        }
    }
    return 0 <= enter && enter <= leave ? std::optional(enter) : std::nullopt;
}

} // namespace Engine
