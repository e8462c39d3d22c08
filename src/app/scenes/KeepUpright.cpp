/*
 * Copies the main camera's rotation late in each frame; without a camera nothing changes.
 */
#include "app/scenes/KeepUpright.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"

void KeepUpright::LateUpdate() {
    if (const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main()) {
        Object().Transform.SetRotation(camera->Object().Transform.Rotation());
    }
}
