#pragma once

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "playfield/GameLoop.h"

#include <functional>

/// The mouse on the play screen's board, as a player moves it. For tests that link the playfield.
namespace BoardPointer {

/// The pixel at the middle of a square, as the main camera shows it.
inline Engine::Vec2 Pixel(Vector2i square) {
    const Engine::Vec3 viewport = Engine::Camera::Main()->WorldToViewportPoint(GameLoop::Instance()->ToWorld(square));
    return Engine::Vec2(viewport) * Engine::Screen().Size();
}

/// Presses on one square, moves over a few frames to another and lets go there, running `frame` after each step.
inline void Drag(Vector2i from, Vector2i to, const std::function<void()>& frame) {
    Engine::Input::Inject(Engine::MouseMove{Pixel(from)});
    Engine::Input::Inject(Engine::KeyDown{Engine::Key::Mouse0});
    frame();
    for (float t : {0.3f, 0.6f, 1.0f}) {
        Engine::Input::Inject(Engine::MouseMove{glm::mix(Pixel(from), Pixel(to), t)});
        frame();
    }
    Engine::Input::Inject(Engine::KeyUp{Engine::Key::Mouse0});
    frame();
}

} // namespace BoardPointer
