#pragma once

#include "engine/core/Color.h"
#include "engine/core/Scene.h"

/// The scene objects of the board: squares, pieces and arrows, one square a world unit.
namespace BoardTemplates {

/// A plain square, or a finish square of either side with its flag in that side's colour.
Engine::Template Square(Engine::Color finish0, Engine::Color finish1);
Engine::Template Blocker();
/// A piece with a child "shadow", shown while it is lifted.
Engine::Template Piece(Engine::Color player0, Engine::Color player1);
Engine::Template Arrow();
Engine::Template ShownSticker();

} // namespace BoardTemplates
