#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"

namespace Engine {

/// Draws a sprite in its object's plane, at its size in world units, turned and scaled with the object.
class SpriteRenderer : public Renderer {
public:
    Engine::Sprite Sprite;
    /// Multiplies the sprite's colours.
    Engine::Color Color = Colors::White;

    void Shape(WorldTriangles& shape) const override;
};

} // namespace Engine
