/*
 * On "gamesetup" it sets, rather than adds, the rotation about the forward axis to 0 or 180
 * degrees, so repeated set-ups do not accumulate.
 */
#include "playfield/CameraRotation.h"

#include "kit/QxMessenger.h"
#include "playfield/GameLoop.h"

void CameraRotation::OnCreated() {
    cam = Object().GetComponent<Engine::Camera>();
    QxMessenger::AddListener<GameLoop*>("gamesetup", this, [this](GameLoop* gameLoop) {
        const bool is0Local = gameLoop->IsLocalPlayer(gameLoop->GetGameState().players[0]);
        Object().Transform.LocalRotation = Engine::AngleAxis(is0Local ? 0.0f : 180.0f, Engine::Forward);
    });
}
