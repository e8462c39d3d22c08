#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "playfield/GameLoop.h"

/// Places the camera over the board and sizes its orthographic view so that the whole board, with its borders,
/// fits the screen.
class FitPlayfieldIntoScreen : public Engine::Component {
public:
    /// The board to fit; the game loop of the scene when none is given.
    Engine::Ref<::GameLoop> GameLoop;
    /// Depth at which the camera stands.
    float Z = -10;
    /// Added on each side of the board, in world units.
    float BorderX = 0;
    float BorderY = 0;
    /// Shift of the view's centre; the vertical one follows the camera's half turn.
    float OffsetX = 0;
    float OffsetY = 0;
    bool is0Local = true;

private:
    void Start() override;
    void LateUpdate() override;
    Engine::Routine WaitForGameLoop();
};
