#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/geometric.hpp>

/// World space: x to the right, y up, z forward (away from the viewer). Angles are in degrees.
namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Quat NoRotation{1, 0, 0, 0};

/// `v` at length 1, or zero when it is too short to have a direction.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);

/// The part of `v` that runs along `direction`; zero when there is no direction.
Vec3 Project(Vec3 v, Vec3 direction);

/// The unsigned angle between two directions, from 0 to 180.
float Angle(Vec3 from, Vec3 to);

Quat AngleAxis(float degrees, Vec3 axis);

/// Equality of rotations, allowing for rounding.
bool IsSameRotation(Quat a, Quat b);

/// An axis-aligned rectangle.
struct Rect {
    Vec2 Min{0};
    Vec2 Size{0};

    Vec2 Max() const { return Min + Size; }
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vec3 Min{0};
    Vec3 Max{0};

    Vec3 Center() const { return (Min + Max) * 0.5f; }
    /// The point itself when it lies inside.
    Vec3 ClosestPoint(Vec3 point) const;
};

struct Ray {
    Vec3 Origin{0};
    /// Of length 1.
    Vec3 Direction = Forward;

    Vec3 PointAt(float distance) const { return Origin + Direction * distance; }
};

} // namespace Engine
