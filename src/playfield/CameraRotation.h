#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Camera.h"

/// Turns the board camera by half a turn when player 0 is not local, so that the local side is always at the bottom.
class CameraRotation : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;

private:
    void OnCreated() override;
};
