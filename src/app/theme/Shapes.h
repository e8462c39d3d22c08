#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"

namespace Theme {

/// A rounded square, white on transparent and smoothed at its edges, `2 radius + 2` pixels wide; with a stroke,
/// only a ring of that width along its edge.
Engine::Image RoundedSquare(int radius, int stroke = 0);

/// A nine-slice sprite of `RoundedSquare` with its corners as borders, drawn for `scale` pixels per point; made once
/// for each size in pixels.
Engine::Sprite RoundedSprite(float radius, float stroke, float scale);

/// Keeps the picture of its object a rounded rectangle drawn at the pixel size its canvas shows it at, so that the
/// corners stay smooth at any scale. A radius of half the height makes a pill, or a circle.
class RoundedCorners : public Engine::Component {
public:
    /// In points.
    float Radius = 0;
    float Stroke = 0;

private:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;

    /// Scale, radius and stroke of the sprite in place.
    Engine::Vec3 drawnFor{0};
};

} // namespace Theme
