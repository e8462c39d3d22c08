/*
 * Converts between local values and world space by recursing through `parent` up to the root,
 * whose local values are the world ones. Nothing is cached, so an ancestor's change shows at the
 * next read.
 */
#include "engine/core/Transform.h"

#include <glm/ext/quaternion_common.hpp>

namespace Engine {
namespace {

Vec3 Unscale(Vec3 v, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        v[axis] = scale[axis] == 0 ? 0 : v[axis] / scale[axis];
    }
    return v;
}

} // namespace

Vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(LocalPosition) : LocalPosition;
}

void Transform::SetPosition(Vec3 position) {
    LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * LocalRotation : LocalRotation;
}

void Transform::SetRotation(Quat rotation) {
    // The conjugate is the inverse only of a unit quaternion, so the rotations above must stay
    // normalised.
    LocalRotation = parent ? glm::conjugate(parent->Rotation()) * rotation : rotation;
}

Vec3 Transform::Scale() const {
    return parent ? parent->Scale() * LocalScale : LocalScale;
}

void Transform::SetScale(Vec3 scale) {
    LocalScale = parent ? Unscale(scale, parent->Scale()) : scale;
}

Vec3 Transform::TransformPoint(Vec3 point) const {
    const Vec3 inParent = LocalPosition + LocalRotation * (LocalScale * point);
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 point) const {
    const Vec3 inParent = parent ? parent->InverseTransformPoint(point) : point;
    // Undoes `TransformPoint` in reverse order: move, rotation, scale. Unrotated, with position 1
    // and scale 2 on an axis, 5 becomes (5 - 1) / 2 = 2.
    return Unscale(glm::conjugate(LocalRotation) * (inParent - LocalPosition), LocalScale);
}

} // namespace Engine
