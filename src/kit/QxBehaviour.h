#pragma once

#include "engine/core/SceneObject.h"

/// The base of the kit's components.
class QxBehaviour : public Engine::Component {
public:
    Engine::Transform& CachedTransform() const { return Object().Transform; }
};
