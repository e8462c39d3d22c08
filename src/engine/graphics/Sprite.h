#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

#include <string>

namespace Engine {

/// Borders of a nine-slice picture, in texture pixels: they keep their size while the middle stretches.
struct SpriteBorder {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    bool IsEmpty() const { return Left <= 0 && Bottom <= 0 && Right <= 0 && Top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

/// A picture: a part of a texture. Without a texture it is plain white, to be tinted.
struct Sprite {
    std::string Name;
    TexturePtr Texture;
    /// In texture pixels, from the top left; all of the texture when its size is zero.
    Rect Area;
    SpriteBorder Border;
    /// The part inside the borders is opaque white, so that a sliced picture may fill its middle with its plain colour,
    /// which a software driver draws faster than a texture.
    bool IsMiddleSolid = false;
    /// How many texture pixels make one world unit, or one interface point.
    float PixelsPerUnit = 100;
    /// The point, from (0, 0) at the bottom left to (1, 1), that stands at the object's position.
    Vec2 Pivot{0.5f};

    /// `Area`, or the whole texture.
    Rect PixelArea() const;
    /// The size in world units or points.
    Vec2 Size() const { return PixelArea().Size / PixelsPerUnit; }
};

} // namespace Engine
