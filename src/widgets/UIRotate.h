#pragma once

#include "engine/core/Component.h"
#include "engine/core/MainLoop.h"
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
        if (Rotation != Engine::Vec3(0)) {
            // It turns on in the next frame, also in a window at rest.
            Engine::MainLoop::WakeAt(Engine::Time::Now());
        }
        Engine::Transform& transform = Object().Transform;
        transform.LocalRotation =
            transform.LocalRotation * Engine::Quat(glm::radians(Rotation * Engine::Time::Delta()));
    }
};
