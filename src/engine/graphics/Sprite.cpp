/*
 * Resolves a sprite's pixel rectangle: `Area` when both its sides are positive, else the whole
 * texture, or one pixel without a texture.
 */
#include "engine/graphics/Sprite.h"

namespace Engine {

Rect Sprite::PixelArea() const {
    if (Area.Size.x > 0 && Area.Size.y > 0) {
        return Area;
    }
    return {.Min = Vec2(0), .Size = Texture ? Vec2(Texture->Width(), Texture->Height()) : Vec2(1)};
}

} // namespace Engine
