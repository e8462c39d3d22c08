#pragma once

#include "engine/core/SceneObject.h"

/// The world of the play screen: the camera and the playfield with its arrows and stickers, under `parent`. With no
/// match in `Data`, both sides play the catalogue's default map at this device.
void BuildBoard(Engine::SceneObject& parent);

/// The developer scene "board": the board alone, played by both sides.
void BuildBoardScene();
