#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A sprite, or plain colour without one, drawn to fill its rectangle.
class Picture : public Graphic {
public:
    Engine::Sprite Sprite;
    /// Keeps the sprite's borders at their size and stretches the rest; see `SpriteBorder`.
    bool IsSliced = false;
    /// Shows the whole sprite as large as fits, in the middle of the rectangle, rather than stretched to it.
    bool PreservesAspect = false;

    void Draw(DrawList& list, const glm::mat3& toPixels, float alpha) override;
};

} // namespace Engine
