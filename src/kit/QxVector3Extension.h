#pragma once

#include "engine/core/Math.h"

/// Copies of a vector with its components replaced or rearranged.
namespace QxVector3Extension {

constexpr Engine::Vec3 SetX(Engine::Vec3 v, float f) {
    return {f, v.y, v.z};
}

constexpr Engine::Vec3 SetY(Engine::Vec3 v, float f) {
    return {v.x, f, v.z};
}

constexpr Engine::Vec3 SetZ(Engine::Vec3 v, float f) {
    return {v.x, v.y, f};
}

constexpr Engine::Vec2 SwizzleXY(Engine::Vec3 v) {
    return {v.x, v.y};
}

constexpr Engine::Vec2 SwizzleXZ(Engine::Vec3 v) {
    return {v.x, v.z};
}

constexpr Engine::Vec3 SwizzleX0Y(Engine::Vec2 v) {
    return {v.x, 0, v.y};
}

/// An underscore leaves that component as it is.
constexpr Engine::Vec3 SwizzleXZ_(Engine::Vec3 v) {
    return {v.x, v.z, v.z};
}

constexpr Engine::Vec3 SwizzleX_Z(Engine::Vec3 v) {
    return v;
}

} // namespace QxVector3Extension
