/*
 * Frames the board's box with the main camera each frame and moves its own object over the box's
 * centre. LateUpdate idles until GameLoop is set, beforehand or by the routine from Start. The
 * "gamesetup" listener keeps is0Local right for later matches.
 */
#include "playfield/FitPlayfieldIntoScreen.h"

#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "kit/QxMessenger.h"

void FitPlayfieldIntoScreen::Start() {
    QxMessenger::AddListener<::GameLoop*>("gamesetup", this, [this](::GameLoop* gameLoop) {
        is0Local = gameLoop->IsLocalPlayer(gameLoop->GetGameState().players[0]);
    });
    StartRoutine(WaitForGameLoop());
}

Engine::Routine FitPlayfieldIntoScreen::WaitForGameLoop() {
    while (!::GameLoop::Instance()) {
        co_yield Engine::NextFrame{};
    }
    const Engine::Ref<::GameLoop> gameLoop = ::GameLoop::Instance();
    if (!GameLoop) {
        GameLoop = gameLoop;
    }
    is0Local = gameLoop->IsLocalPlayer(gameLoop->GetGameState().players[0]);
}

void FitPlayfieldIntoScreen::LateUpdate() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!GameLoop || !camera) {
        return;
    }
    const Engine::Bounds bounds = GameLoop->AABB();
    Engine::Vec3 size = bounds.Max - bounds.Min;
    // Without a board the box is empty and has no usable aspect.
    if (glm::dot(size, size) <= 0) {
        return;
    }
    size += 2.0f * Engine::Vec3(BorderX, BorderY, 0);
    const float screenAspect = Engine::Screen().Aspect();
    const float boardAspect = size.x / size.y;
    // OrthographicSize is half the view's height. A board of 8 by 4 on a square screen has aspect
    // 2, so the size is 2 / 1 * 4 * 0.5 = 4, which shows 8 units each way.
    camera->OrthographicSize = screenAspect >= boardAspect ? size.y * 0.5f : boardAspect / screenAspect * size.y * 0.5f;
    const Engine::Vec3 center = bounds.Center();
    Object().Transform.SetPosition({center.x + OffsetX, center.y + OffsetY * (is0Local ? 1.0f : -1.0f), Z});
}
