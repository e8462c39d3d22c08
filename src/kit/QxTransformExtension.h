/*
 * Puts a transform back at its parent's origin, unrotated and at scale 1.
 */
#pragma once

#include "engine/core/Transform.h"

namespace QxTransformExtension {

inline void ResetTransformLocal(Engine::Transform& transform) {
    transform.LocalPosition = Engine::Vec3(0);
    transform.LocalScale = Engine::Vec3(1);
    transform.LocalRotation = Engine::NoRotation;
}

} // namespace QxTransformExtension
