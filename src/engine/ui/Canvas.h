#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/graphics/RenderPass.h"

#include <glm/mat3x3.hpp>

#include <vector>

namespace Engine {

class Graphic;

/// The root of a tree of interface rectangles, laid out in points and drawn to the screen; its extent is the
/// `RectTransform` beside it, which it sizes itself.
///
/// `ReferenceSize` is shown as large as the screen allows, keeping its proportions, where the screen may cut its height
/// down to `LeastHeight`. The canvas then takes the whole screen in the direction that has room to spare, but no wider
/// than `MostAspect` (width over height): a tall phone gets a taller canvas, a landscape tablet a wider one standing in
/// the middle. What stands outside it is not drawn.
class Canvas : public Component, public RenderPass {
public:
    /// In points. Zero makes a point a pixel, and the canvas the screen.
    Vec2 ReferenceSize{0};
    /// Zero for no limit.
    float MostAspect = 0;
    /// In points: a screen that is wide for its height shows the layout only this high, and larger for it. Zero, or
    /// more than the reference height, keeps the reference height.
    float LeastHeight = 0;
    /// Canvases of a higher order draw over those of a lower, and take the pointer first.
    int Order = 0;

    /// Pixels per point.
    float Scale() const;
    /// In pixels, from the bottom left of the screen.
    Rect Area() const;

    /// Places every rectangle below and prepares every graphic, as drawing does first.
    void Layout();

    /// From a point of the object's own space to the screen.
    glm::mat3 ToPixels(const SceneObject& object) const;

    /// The topmost graphic under a screen position that takes the pointer, none if the pointer passes through.
    Ref<Graphic> Hit(Vec2 position);

    /// The enabled canvases, the one that takes the pointer first in front.
    static std::vector<Ref<Canvas>> FrontToBack();

    int DrawOrder() const override { return Order; }
    void Draw(DrawList& list) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Connection pass;
    std::uint64_t enabledAs = 0;
};

/// Cuts what is drawn at and below its object to the object's rectangle; the pointer finds nothing outside it
/// either. A rectangle that is turned is cut to its bounds.
class RectClip : public Component {};

} // namespace Engine
