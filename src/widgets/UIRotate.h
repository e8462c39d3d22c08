#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <glm/trigonometric.hpp>

/// Turns its object about its own axes, such as a spinner.
class UIRotate : public Engine::Component {
public:
    /// Degrees a second about x, y and z.
    Engine::Vec3 Rotation{0};

private:
    void Update() override {
        Engine::Transform& transform = Object().Transform;
        transform.LocalRotation =
            transform.LocalRotation * Engine::Quat(glm::radians(Rotation * Engine::Time::Delta()));
    }
};
