/*
 * Vector and rotation helpers that give a defined result, zero or no rotation, where a direction
 * is too short to use.
 */
#include "engine/core/Math.h"

#include <glm/common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace Engine {
namespace {

constexpr float ShortestDirection = 1e-5f;

template <class Vec>
Vec UnitOrZero(Vec v) {
    const float length = glm::length(v);
    return length > ShortestDirection ? v / length : Vec(0);
}

} // namespace

Vec2 Normalized(Vec2 v) {
    return UnitOrZero(v);
}

Vec3 Normalized(Vec3 v) {
    return UnitOrZero(v);
}

Vec3 Project(Vec3 v, Vec3 direction) {
    const float squaredLength = glm::dot(direction, direction);
    // Dividing by the squared length spares `direction` from being of length 1: (3, 4, 0) along
    // (2, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return squaredLength > 0 ? direction * (glm::dot(v, direction) / squaredLength) : Vec3(0);
}

float Angle(Vec3 from, Vec3 to) {
    // Both arguments scale with the two lengths, so neither vector need be normalized.
    return glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = Normalized(axis);
    const float half = glm::radians(degrees) * 0.5f;
    return unit == Vec3(0) ? NoRotation : Quat(std::cos(half), unit * std::sin(half));
}

bool IsSameRotation(Quat a, Quat b) {
    return glm::dot(a, b) > 0.999999f;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, Min, Max);
}

} // namespace Engine
