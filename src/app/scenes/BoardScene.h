#pragma once

#include "engine/core/SceneObject.h"

/// Where the board stands on the screen, in world units: a square is one.
struct BoardFraming {
    /// Room beside the board, and above and below it.
    float BorderX = 0.35f;
    float BorderY = 0.35f;
    /// How far the board stands above the screen's middle.
    float Raise = 0;
};

/// The world of the play screen: the camera and the playfield with its arrows and, unless a screen over it shows
/// them, its stickers, under `parent`. With no match in `Data`, both sides play the catalogue's default map at this
/// device.
void BuildBoard(Engine::SceneObject& parent, const BoardFraming& framing = {}, bool hasStickers = true);

/// The developer scene "board": the board alone, played by both sides.
void BuildBoardScene();
