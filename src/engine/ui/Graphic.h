#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/DrawList.h"

#include <glm/mat3x3.hpp>

namespace Engine {

/// Something an interface element draws in the rectangle of its object. A canvas draws its graphics in the order of
/// its tree, those of one object in the order of their components, and a pointer stops at the last drawn under it.
class Graphic : public Component {
public:
    /// The look: multiplies what is drawn.
    Engine::Color Color = Colors::White;
    /// Set by the control that the graphic belongs to, to show its state; multiplies `Color`.
    Engine::Color Tint = Colors::White;
    /// Whether a pointer stops here. Transparency plays no part, so that a clear cover still blocks.
    bool TakesPointer = true;

    /// In the object's own space: its rectangle, or nothing at the origin when it has none.
    Rect LocalRect() const;

    /// Before anything is drawn, with the pixels per point, for work whose result must be ready for drawing.
    virtual void Prepare(float scale) { (void)scale; }

    /// `toPixels` takes a point of the object's own space to the screen; `alpha` is that of the groups above.
    virtual void Draw(DrawList& list, const glm::mat3& toPixels, float alpha) = 0;

protected:
    /// `Color` times `Tint`, with `alpha` multiplied in.
    Engine::Color Shade(float alpha) const;

    /// A rectangle of the object's space, showing the part `uv` of the texture, or plain colour without one.
    static void AddQuad(DrawList& list, const glm::mat3& toPixels, const Rect& place, std::uint32_t color,
                        const TexturePtr& texture = nullptr, const Rect& uv = {.Size = Vec2(1)});
};

} // namespace Engine
